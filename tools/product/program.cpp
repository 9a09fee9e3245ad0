// One of the sample product's programs: it says which program it is and where it runs.
#include <windows.h>

#ifndef PROGRAM_TEXT
#error PROGRAM_TEXT names the program
#endif

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  wchar_t text[MAX_PATH + 200];
  wsprintfW(text, L"%s\r\n\r\nRunning from %s", PROGRAM_TEXT, path);
  MessageBoxW(nullptr, text, PROGRAM_CAPTION, MB_OK | MB_ICONINFORMATION);
  return 0;
}
