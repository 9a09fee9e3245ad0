// Times one program started hidden, as setup starts the archive for a silent install.
// Usage: run_hidden EXE "COMMAND LINE", run in the folder the program needs as current
// directory; prints the seconds from CreateProcess until the process has ended and exits
// with the program's exit code (255 when it cannot start).
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: run_hidden EXE \"COMMAND LINE\"\n");
    return 255;
  }
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION pi{};
  std::wstring cmd = argv[2];
  LARGE_INTEGER f, t0, t1;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t0);
  if (!CreateProcessW(argv[1], cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    std::fprintf(stderr, "run_hidden: cannot start (error %lu)\n", GetLastError());
    return 255;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  QueryPerformanceCounter(&t1);
  DWORD code = 255;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  std::printf("%.4f\n", static_cast<double>(t1.QuadPart - t0.QuadPart) / f.QuadPart);
  return static_cast<int>(code);
}
