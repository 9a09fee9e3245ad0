#pragma once
#include "platform/ui.h"
#include "windows/session.h"

namespace windows {

// The backdrop, the window named "setup".
const ui::FormDef& BackdropForm();
// Opens the backdrop, the first window, which reads setup.inf into the session.
void OpenBackdrop(Session& session);

}  // namespace windows
