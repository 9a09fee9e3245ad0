#pragma once
#include "platform/ui.h"
#include "windows/session.h"

namespace windows {

const ui::FormDef& EulaForm();
// Opens the agreement, loaded from "eula.txt", without waiting.
void OpenEula(Session& session);

}  // namespace windows
