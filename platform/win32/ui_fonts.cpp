#include "platform/win32/ui_fonts.h"

#include <cmath>
#include <map>
#include <tuple>

#include "platform/win32/win32_text.h"

namespace win32ui {

namespace {

constexpr double kLayoutDpi = 96.0;
constexpr double kPointsPerInch = 72.0;

using Key = std::tuple<std::string, double, bool, bool>;

HFONT Make(const ui::Font& f) {
  const int height = -static_cast<int>(std::lround(f.points * kLayoutDpi / kPointsPerInch));
  const std::wstring face = win32::Wide(f.face);
  return CreateFontW(height, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, f.italic ? TRUE : FALSE, FALSE,
                     FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

}  // namespace

HFONT FontFor(const std::optional<ui::Font>& font) {
  if (!font) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  static std::map<Key, HFONT> cache;
  Key key{font->face, font->points, font->bold, font->italic};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  HFONT made = Make(*font);
  if (!made) made = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  cache.emplace(key, made);
  return made;
}

}  // namespace win32ui
