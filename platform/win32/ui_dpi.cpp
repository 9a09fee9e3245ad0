/*
 * Finds the DPI of the system and of a window, and sizes a window frame for a DPI. Each function
 * first tries a user32 call looked up once at run time and falls back to an older call when it is
 * absent.
 */
#include "platform/win32/ui_dpi.h"

#include "platform/win32/win32_syslib.h"

namespace win32ui {

namespace {
using GetDpiForSystemFn = UINT WINAPI();
using GetDpiForWindowFn = UINT WINAPI(HWND);
using AdjustForDpiFn = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
}  // namespace

int SystemDpi() {
  static auto* forSystem =
      win32::SystemFunction<GetDpiForSystemFn>(L"user32.dll", "GetDpiForSystem");
  if (forSystem) return static_cast<int>(forSystem());
  HDC screen = GetDC(nullptr);
  // Without GetDpiForSystem the screen's LOGPIXELSY is used; 96 is used when no screen DC is had
  // or it reports zero or less.
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

int WindowDpi(HWND h) {
  static auto* forWindow =
      win32::SystemFunction<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
  // A null handle, or a zero from GetDpiForWindow, falls back to the system DPI.
  const UINT dpi = forWindow && h ? forWindow(h) : 0;
  return dpi ? static_cast<int>(dpi) : SystemDpi();
}

void AdjustFrame(RECT& r, DWORD style, DWORD exStyle, int dpi) {
  static auto* forDpi =
      win32::SystemFunction<AdjustForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
  // The older call is used when the DPI-aware one is absent or fails; it ignores dpi and uses the
  // system's frame metrics.
  if (forDpi && forDpi(&r, style, FALSE, exStyle, static_cast<UINT>(dpi))) return;
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
}

}  // namespace win32ui
