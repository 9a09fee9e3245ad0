// The smallest Win32 program that opens one maximized window: the start-up yardstick.
#include <windows.h>

static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  // Posting quit makes GetMessageW return 0, which ends the loop below once the window closes.
  if (m == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(w, m, wp, lp);
}

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR, int) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = inst;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = L"MinimalWindow";
  RegisterClassW(&wc);
  // ShowWindow maximizes the window at once, so this size only applies after it is restored.
  HWND w = CreateWindowW(L"MinimalWindow", L"Minimal Window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                         CW_USEDEFAULT, 491, 268, nullptr, nullptr, inst, nullptr);
  ShowWindow(w, SW_SHOWMAXIMIZED);
  MSG msg;
  // GetMessageW returns -1 on error, so testing > 0 also leaves the loop then.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
