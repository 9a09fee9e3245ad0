// Time from process start until a program's window is visible and painted.
// Usage: startup_win32 RUNS CAPTION EXE [CAPTION EXE ...], run in the folder the programs
// need as current directory; prints "startup <exe>,<median seconds>" per program.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// Seconds until the window with that caption is visible and has answered a sent message
// after its first paint, or a negative value after 20 s.
double TimeToWindow(const std::wstring& exe, const std::wstring& caption) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::wstring cmd = L"\"" + exe + L"\"";
  const double t0 = Now();
  if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi))
    return -1;
  double seen = -1;
  while (Now() - t0 < 20) {
    HWND w = FindWindowW(nullptr, caption.c_str());
    if (w && IsWindowVisible(w)) {
      // Ask the window to paint now and wait until its thread has done so.
      RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW);
      DWORD_PTR r;
      SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &r);
      seen = Now() - t0;
      break;
    }
    Sleep(1);
  }
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 5000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return seen;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 4 || argc % 2) return 2;
  const int runs = _wtoi(argv[1]);
  const int programs = (argc - 2) / 2;
  std::vector<std::vector<double>> t(programs);
  // Programs take turns, so that all meet the same state of Wine's own background start-up;
  // the first round also loads the programs and their DLLs into the cache: not counted.
  for (int i = -1; i < runs; ++i)
    for (int p = 0; p < programs; ++p) {
      const wchar_t* caption = argv[2 + 2 * p];
      const wchar_t* exe = argv[3 + 2 * p];
      const double s = TimeToWindow(exe, caption);
      if (s < 0) {
        std::fwprintf(stderr, L"no window \"%ls\" from %ls\n", caption, exe);
        return 1;
      }
      if (i >= 0) t[p].push_back(s);
    }
  for (int p = 0; p < programs; ++p) {
    std::sort(t[p].begin(), t[p].end());
    std::wprintf(L"startup %ls,%.4f\n", argv[3 + 2 * p], t[p][t[p].size() / 2]);
  }
  return 0;
}
