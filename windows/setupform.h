#pragma once
#include "platform/ui.h"

namespace windows {

const ui::FormDef& SetupInfoForm();
// Opens the directories form without waiting.
void OpenSetupForm();

namespace setupform {
inline constexpr const char* kDefaultSystemDir = "C:\\Windows\\System\\";
// Install!: the installation itself.
void Command1_Click(ui::Form& f);
}  // namespace setupform

}  // namespace windows
