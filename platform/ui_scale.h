#pragma once
// The form tables give positions, sizes and fonts at 96 DPI; a window at another DPI shows
// them scaled, as forms designed in dialog units grew with the display's font size.
namespace ui {

inline constexpr int kLayoutDpi = 96;

// A length of the tables at this DPI, to the nearest pixel (halves away from zero).
int Scaled(int length, int dpi);

// A control's or stroke's box by its edges: each edge is scaled, so boxes that touch at
// 96 DPI still touch, and sizes stay within a pixel of the exact product.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Box&) const = default;
};
Box ScaledBox(int x, int y, int w, int h, int dpi);

// The character height, in pixels, of a font of this many points at this DPI (as a font
// request gives it: negative, for the character rather than the cell). A fraction of a pixel
// is dropped, so the text never grows faster than the boxes around it and what fits at
// 96 DPI still fits.
int FontHeight(double points, int dpi);

}  // namespace ui
