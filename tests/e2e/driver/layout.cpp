#include "layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "screenshot.h"
#include "winfind.h"

namespace e2e {

namespace {

// Lengths at the test's DPI may be off the exact product by rounding: one pixel.
bool Near(int got, int length96, int dpi) {
  return std::abs(got - length96 * dpi / 96.0) <= 1.0;
}

std::string Pair(int a, int b) {
  return std::to_string(a) + "x" + std::to_string(b);
}

// "WxH (wxh at 96 DPI)": the lengths expected at the test's DPI, and as given.
std::string Expected(int a, int b, int dpi) {
  const std::string given = Pair(a, b);
  if (dpi == 96) return given;
  return Pair(int(std::lround(a * dpi / 96.0)), int(std::lround(b * dpi / 96.0))) + " (" + given +
         " at 96 DPI)";
}

}  // namespace

std::string CheckClient(HWND top, int w, int h, int dpi) {
  RECT r{};
  GetClientRect(top, &r);
  if (Near(r.right, w, dpi) && Near(r.bottom, h, dpi)) return "";
  return "client area " + Pair(r.right, r.bottom) + ", expected " + Expected(w, h, dpi);
}

std::string CheckRect(HWND top, HWND control, int x, int y, int w, int h, int dpi) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&r), 2);
  const int gw = r.right - r.left, gh = r.bottom - r.top;
  if (Near(r.left, x, dpi) && Near(r.top, y, dpi) && Near(gw, w, dpi) && Near(gh, h, dpi))
    return "";
  return "at " + Pair(r.left, r.top) + " size " + Pair(gw, gh) + ", expected at " +
         Expected(x, y, dpi) + " size " + Expected(w, h, dpi);
}

std::string CheckFont(HWND control, const std::wstring& face, double points, bool bold, bool italic,
                      int dpi) {
  // Another program's font handle cannot be read here; its effect can. The edit box's
  // character positions give the width of its first characters, which the font asked for
  // gives here too.
  wchar_t cls[16] = {};
  GetClassNameW(control, cls, 16);
  if (_wcsicmp(cls, L"Edit") != 0) return "fonts are checked on edit boxes";
  std::wstring text = TextOf(control);
  text = text.substr(0, std::min(text.find(L'\r'), size_t{16}));
  if (text.size() < 2) return "too little text to measure";
  const auto last = static_cast<WPARAM>(text.size() - 1);
  const LRESULT from = SendMessageW(control, EM_POSFROMCHAR, 0, 0);
  const LRESULT to = SendMessageW(control, EM_POSFROMCHAR, last, 0);
  const int shown = short(LOWORD(to)) - short(LOWORD(from));

  // Points at the DPI, a fraction of a pixel dropped so the text never outgrows its box.
  const int height = -static_cast<int>(std::floor(points * dpi / 72.0));
  HFONT font = CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE want{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(last), &want);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(font);
  if (std::abs(shown - want.cx) <= 1) return "";
  return "\"" + std::string(text.begin(), text.end()) + "\" spans " + std::to_string(shown) +
         " pixels to its last character, " + std::to_string(want.cx) + " in a font " +
         std::to_string(height) + " high";
}

std::string CheckStripes(HWND top, int count, int pitch, int dpi) {
  RECT client{};
  GetClientRect(top, &client);
  const int h = client.bottom;
  int want = 0;
  for (int i = 1; i < count; ++i)
    if (std::lround(double(pitch) * i * dpi / 96.0) < h) ++want;
  // One column of the screen, at the left edge of the client area.
  POINT at{1, 0};
  ClientToScreen(top, &at);
  const std::vector<DWORD> column = ReadScreen(at.x, at.y, 1, h);
  if (column.empty()) return "could not read the screen";
  int seen = 0;
  bool inStripe = false;
  for (DWORD px : column) {
    const bool lit = px != 0;
    if (lit && !inStripe) ++seen;
    inStripe = lit;
  }
  if (seen == want) return "";
  return std::to_string(seen) + " stripes in a client area " + std::to_string(h) +
         " high, expected " + std::to_string(want);
}

HWND FocusOf(HWND top) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(top, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

}  // namespace e2e
