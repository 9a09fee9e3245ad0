#pragma once
#include "platform/ui.h"

namespace windows {

const ui::FormDef& SetupForm();
// Opens the startup window, the backdrop.
void OpenSetup();

}  // namespace windows
