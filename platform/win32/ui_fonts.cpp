/*
 * Makes and caches the fonts of controls: one font per face, point size, bold, italic and DPI, and
 * one scaled copy of the stock GUI font per DPI other than the system's. Nothing is ever deleted,
 * so every cached handle stays valid for the run. A creation that fails falls back to the default
 * font, and the fallback is cached in its place.
 */
#include "platform/win32/ui_fonts.h"

#include <map>
#include <tuple>

#include "platform/ui_scale.h"
#include "platform/win32/ui_dpi.h"
#include "platform/win32/win32_text.h"

namespace win32ui {

namespace {

using Key = std::tuple<std::string, double, bool, bool, int>;

HFONT Make(const ui::Font& f, int dpi) {
  const std::wstring face = win32::Wide(f.face);
  return CreateFontW(ui::FontHeight(f.points, dpi), 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL,
                     f.italic ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     face.c_str());
}

// The stock dialog font is made for the system's DPI; at another, a copy scaled to it.
HFONT DefaultFont(int dpi) {
  // Stock objects need no deleting and are never put in the cache.
  auto* stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const int system = SystemDpi();
  if (dpi == system) return stock;
  static std::map<int, HFONT> cache;
  auto it = cache.find(dpi);
  if (it != cache.end()) return it->second;
  LOGFONTW lf{};
  HFONT made = nullptr;
  if (GetObjectW(stock, sizeof lf, &lf)) {
    // The sign is kept, so a character height stays a character height: -12 at a system DPI of 96
    // becomes -18 at 144.
    lf.lfHeight = MulDiv(lf.lfHeight, dpi, system);
    made = CreateFontIndirectW(&lf);
  }
  // If the copy cannot be made, the stock font stands in and is cached, so the attempt is not
  // repeated.
  if (!made) made = stock;
  cache.emplace(dpi, made);
  return made;
}

}  // namespace

HFONT FontFor(const std::optional<ui::Font>& font, int dpi) {
  if (!font) return DefaultFont(dpi);
  static std::map<Key, HFONT> cache;
  // The DPI is part of the key, so the same font on monitors of two DPIs gives two handles.
  Key key{font->face, font->points, font->bold, font->italic, dpi};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  HFONT made = Make(*font, dpi);
  // A failed CreateFontW gives the default font at the same DPI, cached under this key.
  if (!made) made = DefaultFont(dpi);
  cache.emplace(key, made);
  return made;
}

}  // namespace win32ui
