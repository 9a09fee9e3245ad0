/*
 * Converts the 96 DPI lengths, boxes and font sizes of the form tables to pixels at a window's
 * DPI.
 */
#include "platform/ui_scale.h"

#include <cmath>
#include <cstdint>

namespace ui {

namespace {
constexpr double kPointsPerInch = 72.0;
}

int Scaled(int length, int dpi) {
  // Taken in 64 bits so that long lengths at high DPI cannot overflow; 10 at 144 DPI gives (1440 +
  // 48) / 96 = 15, and -1 at 48 DPI gives -((48 + 48) / 96) = -1.
  const std::int64_t product = std::int64_t{length} * dpi;
  const std::int64_t half = kLayoutDpi / 2;
  return static_cast<int>(product >= 0 ? (product + half) / kLayoutDpi
                                       : -((-product + half) / kLayoutDpi));
}

Box ScaledBox(int x, int y, int w, int h, int dpi) {
  return Box{Scaled(x, dpi), Scaled(y, dpi), Scaled(x + w, dpi), Scaled(y + h, dpi)};
}

int FontHeight(double points, int dpi) {
  constexpr double kRoundingSlack = 1e-9;  // 8.25 pt at 96 DPI is 11 px, not 10.999...
  return -static_cast<int>(std::floor(points * dpi / kPointsPerInch + kRoundingSlack));
}

}  // namespace ui
