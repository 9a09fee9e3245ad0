#include <windows.h>

#include <string>

#include "platform/errors.h"
#include "platform/process.h"
#include "platform/win32/win32_text.h"

namespace process {

err::Code StartFromCurrentDir(const std::string& program, const std::string& commandLine) {
  // The full path names the program, so neither the search path nor our own folder is tried.
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return err::kCannotStart;
  std::wstring app(n, L'\0');
  app.resize(GetCurrentDirectoryW(n, app.data()));
  if (!app.empty() && app.back() != L'\\') app += L'\\';
  app += win32::Wide(program) + L".exe";

  std::wstring cmd = win32::Wide(commandLine);  // CreateProcessW may write into it
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(app.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    DWORD e = GetLastError();
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? err::kFileNotFound
                                                                  : err::kCannotStart;
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return err::kOk;
}

}  // namespace process
