/*
 * Starts programs that sit in the current directory, either left running or waited on, and reports
 * the running program's command line, path and Windows version. It also writes text to the
 * process's standard output and error. Start builds the full path and launches the program, then
 * leaves the process handle in pi. StartFromCurrentDir closes that handle at once, and
 * RunFromCurrentDir closes it after the exit.
 */
#include <windows.h>

#include <string>

#include "platform/errors.h"
#include "platform/process.h"
#include "platform/win32/win32_text.h"

namespace process {

namespace {

// Starts the program from the current directory; the caller closes pi's handles.
err::Code Start(const std::string& program, const std::string& commandLine, WORD show,
                PROCESS_INFORMATION& pi) {
  // The full path names the program, so neither the search path nor our own folder is tried.
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  // The first call returns the length needed with the terminator; zero means the directory could
  // not be read.
  if (n == 0) return err::kCannotStart;
  std::wstring app(n, L'\0');
  // The second call returns the length without the terminator, so the resize drops it: C:\work
  // needs 8 and gets 7.
  app.resize(GetCurrentDirectoryW(n, app.data()));
  if (!app.empty() && app.back() != L'\\') app += L'\\';
  app += win32::Wide(program) + L".exe";

  std::wstring cmd = win32::Wide(commandLine);  // CreateProcessW may write into it
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = show;
  pi = {};
  // The child inherits no handles. A missing executable maps to kFileNotFound, and any other
  // failure to kCannotStart.
  if (!CreateProcessW(app.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    DWORD e = GetLastError();
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? err::kFileNotFound
                                                                  : err::kCannotStart;
  }
  CloseHandle(pi.hThread);
  return err::kOk;
}

}  // namespace

err::Code StartFromCurrentDir(const std::string& program, const std::string& commandLine,
                              Started* started) {
  PROCESS_INFORMATION pi;
  // started may be null; the process is not waited on.
  if (err::Code code = Start(program, commandLine, SW_SHOWNORMAL, pi)) return code;
  if (started) started->pid = pi.dwProcessId;
  CloseHandle(pi.hProcess);
  return err::kOk;
}

err::Code RunFromCurrentDir(const std::string& program, const std::string& commandLine, bool hidden,
                            Started& started) {
  PROCESS_INFORMATION pi;
  if (err::Code code = Start(program, commandLine, hidden ? SW_HIDE : SW_SHOWNORMAL, pi))
    return code;
  started.pid = pi.dwProcessId;
  DWORD exitCode = 0;
  // Waits without limit; if the wait or the exit-code read fails, kCannotStart is returned with
  // pid already set.
  const bool ended = WaitForSingleObject(pi.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(pi.hProcess, &exitCode);
  CloseHandle(pi.hProcess);
  if (!ended) return err::kCannotStart;
  // Codes above INT_MAX wrap negative: 0xC0000005 gives -1073741819.
  started.exitCode = static_cast<int>(exitCode);
  return err::kOk;
}

std::string CommandLine() {
  return win32::Utf8(GetCommandLineW());
}

std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // n equal to the buffer size means the path was cut short, so the buffer doubles from MAX_PATH
    // and the call repeats; a failure returns zero, giving an empty string.
    if (n < path.size()) {
      path.resize(n);
      return win32::Utf8(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string SystemDescription() {
  // GetVersionEx answers what the manifest allows; the kernel's own call tells the truth.
  using GetVersion = LONG WINAPI(OSVERSIONINFOW*);
  OSVERSIONINFOW v{};
  v.dwOSVersionInfoSize = sizeof v;
  auto* rtl = reinterpret_cast<GetVersion*>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  if (!rtl || rtl(&v) != 0) return "Windows (version unknown)";
  std::string text = "Windows " + std::to_string(v.dwMajorVersion) + "." +
                     std::to_string(v.dwMinorVersion) + "." + std::to_string(v.dwBuildNumber);
  if (v.szCSDVersion[0]) text += " " + win32::Utf8(v.szCSDVersion);
  return text;
}

namespace {

void WriteStandard(DWORD which, std::string_view text) {
  const HANDLE out = GetStdHandle(which);
  // With no such stream, nothing is written.
  if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

void WriteStandardOutput(std::string_view text) {
  WriteStandard(STD_OUTPUT_HANDLE, text);
}

void WriteStandardError(std::string_view text) {
  WriteStandard(STD_ERROR_HANDLE, text);
}

}  // namespace process
