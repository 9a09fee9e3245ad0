#pragma once
#include "platform/ui.h"

namespace windows {

const ui::FormDef& SetupInfoForm();
// Opens the directories form without waiting.
void OpenSetupForm();

}  // namespace windows
