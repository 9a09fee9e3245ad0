#include "layout.h"

#include <cmath>
#include <vector>

namespace e2e {

namespace {

// Lengths at the test's DPI may be off the exact product by rounding: one pixel.
bool Near(int got, int length96, int dpi) {
  return std::abs(got - length96 * dpi / 96.0) <= 1.0;
}

std::string Pair(int a, int b) {
  return std::to_string(a) + "x" + std::to_string(b);
}

}  // namespace

std::string CheckClient(HWND top, int w, int h, int dpi) {
  RECT r{};
  GetClientRect(top, &r);
  if (Near(r.right, w, dpi) && Near(r.bottom, h, dpi)) return "";
  return "client area " + Pair(r.right, r.bottom) + ", expected " + Pair(w, h) + " at " +
         std::to_string(dpi) + " DPI";
}

std::string CheckRect(HWND top, HWND control, int x, int y, int w, int h, int dpi) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&r), 2);
  const int gw = r.right - r.left, gh = r.bottom - r.top;
  if (Near(r.left, x, dpi) && Near(r.top, y, dpi) && Near(gw, w, dpi) && Near(gh, h, dpi))
    return "";
  return "at " + Pair(r.left, r.top) + " size " + Pair(gw, gh) + ", expected " + Pair(x, y) +
         " size " + Pair(w, h) + " at " + std::to_string(dpi) + " DPI";
}

std::string CheckFont(HWND control, double points, int dpi) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  LOGFONTW lf{};
  if (!font || !GetObjectW(font, sizeof lf, &lf)) return "the control's font cannot be read";
  const long want = -std::lround(points * dpi / 72.0);
  if (lf.lfHeight == want) return "";
  return "font height " + std::to_string(lf.lfHeight) + ", expected " + std::to_string(want);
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
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 1, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  const bool copied = BitBlt(mem, 0, 0, 1, h, screen, at.x, at.y, SRCCOPY);
  SelectObject(mem, old);
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = 1;
  info.biHeight = -h;  // top-down
  info.biPlanes = 1;
  info.biBitCount = 32;
  info.biCompression = BI_RGB;
  std::vector<DWORD> column(static_cast<size_t>(h));
  const bool read = copied && GetDIBits(mem, bmp, 0, h, column.data(),
                                        reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) == h;
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  if (!read) return "could not read the screen";
  int seen = 0;
  bool inStripe = false;
  for (DWORD px : column) {
    const bool lit = (px & 0xFFFFFF) != 0;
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
