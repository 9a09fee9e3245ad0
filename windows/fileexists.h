#pragma once
#include "platform/ui.h"

namespace windows {

const ui::FormDef& FileExistsForm();
// Asks whether to replace a present file; answers through AnswerYes and AnswerYesToAll.
void ShowFileExists();

}  // namespace windows
