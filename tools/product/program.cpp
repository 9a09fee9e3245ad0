// One of the sample product's programs: it says which program it is and where it runs.
#include <windows.h>

#include <string>

#ifndef PROGRAM_TEXT
#error PROGRAM_TEXT names the program
#endif

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring text = std::wstring(PROGRAM_TEXT) + L"\r\n\r\nRunning from " + std::wstring(path, n);
  MessageBoxW(nullptr, text.c_str(), PROGRAM_CAPTION, MB_OK | MB_ICONINFORMATION);
  return 0;
}
