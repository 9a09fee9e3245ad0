#pragma once
// Fonts of the forms' controls, made once per face, size, style and DPI and kept for the run.
#include <windows.h>

#include <optional>

#include "platform/ui.h"

namespace win32ui {

// Sizes are points; the font is made for the window's DPI. No font: the default dialog font
// at that DPI (the stock one at the system's).
HFONT FontFor(const std::optional<ui::Font>& font, int dpi);

}  // namespace win32ui
