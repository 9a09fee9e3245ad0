#pragma once
// Fonts of the forms' controls, made once per face, size and style and kept for the run.
#include <windows.h>

#include <optional>

#include "platform/ui.h"

namespace win32ui {

// Sizes are points at 96 dpi: the layout is in fixed pixels and the system scales it.
// No font: the default dialog font.
HFONT FontFor(const std::optional<ui::Font>& font);

}  // namespace win32ui
