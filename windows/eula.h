#pragma once
#include "platform/ui.h"

namespace windows {

const ui::FormDef& EulaForm();
// Opens the agreement, loaded from "eula.txt", without waiting.
void OpenEula();

}  // namespace windows
