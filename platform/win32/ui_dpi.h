#pragma once
// The DPI a window is shown at. Per-monitor awareness comes from the manifest; the calls it
// needs exist from Windows 10 on and are looked up at run time, so older systems fall back
// to the system DPI.
#include <windows.h>

namespace win32ui {

// WM_DPICHANGED, named here for headers that predate it.
inline constexpr UINT kDpiChanged = 0x02E0;

int SystemDpi();
int WindowDpi(HWND h);
// The window rectangle around a client rectangle, with frame metrics at this DPI.
void AdjustFrame(RECT& r, DWORD style, DWORD exStyle, int dpi);

}  // namespace win32ui
