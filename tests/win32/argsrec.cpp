// Writes its own command line, UTF-8 encoded, to "cmdline.txt" in the current folder.
// The file appears in one step (written aside, then renamed) so a reader never sees half.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const wchar_t* cmd = GetCommandLineW();
  int n = WideCharToMultiByte(CP_UTF8, 0, cmd, -1, nullptr, 0, nullptr, nullptr);
  std::string text(n > 0 ? n - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, cmd, -1, text.data(), n, nullptr, nullptr);

  HANDLE h = CreateFileW(L"cmdline.part", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  DWORD put = 0;
  BOOL ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
  CloseHandle(h);
  if (!ok || put != text.size()) return 1;
  return MoveFileExW(L"cmdline.part", L"cmdline.txt", MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
