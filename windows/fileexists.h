#pragma once
#include "install/prompts.h"
#include "platform/ui.h"

namespace windows {

const ui::FormDef& FileExistsForm();
// Asks whether to replace a present file, showing `message`; the close box answers No.
MODULE11::Overwrite ShowFileExists(const std::string& message);

}  // namespace windows
