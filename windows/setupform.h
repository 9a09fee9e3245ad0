#pragma once
#include "platform/ui.h"
#include "windows/session.h"

namespace windows {

const ui::FormDef& SetupInfoForm();
// Opens the directories form without waiting.
void OpenSetupForm(Session& session);

}  // namespace windows
