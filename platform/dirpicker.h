#pragma once
// The directory picker: the chosen directory, or the literal "USERCANCEL".
#include <string>

namespace ui {
class Form;
}

namespace dirpicker {

inline constexpr const char* kUserCancel = "USERCANCEL";

std::string DirBrowse(ui::Form& owner);

}  // namespace dirpicker
