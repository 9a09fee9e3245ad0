// The archive program's window: a thin Win32 shell around extract.h, reading the archive
// from its own file through win32_disk.h. A worker thread writes the files and posts its progress
// (the file being written and the share of bytes done); the window shows it, reports a failure in a
// message box and closes itself about a second after the last file. The exit code is one of
// zipfile/exit_codes.h. The window is shown as the starter asked (a hidden start makes none);
// -quiet never shows a box: a failure is a line on standard error, for unattended installs
// where no one could press OK.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/win32/win32_syslib.h"
#include "platform/win32/win32_text.h"
#include "tools/zip/extract.h"
#include "tools/zip/win32_disk.h"

namespace {

using win32::Utf8;
using win32::Wide;

// The window's caption: the product's title from the archive's comment, then this.
constexpr wchar_t kCaptionTail[] = L"Archive";
constexpr UINT kProgressMsg = WM_APP + 1;  // wParam: per mille of the bytes done
constexpr int kBarRange = 1000;
constexpr UINT kDoneMsg = WM_APP + 2;
constexpr UINT_PTR kCloseTimer = 1;

struct App {
  std::wstring caption = kCaptionTail;
  HWND window = nullptr, fileLabel = nullptr, bar = nullptr;
  vzip::Options options;
  vzip::SelfSource archive;
  std::thread worker;
  std::atomic<bool> stop{false};
  std::atomic<bool> running{false};
  std::mutex lock;
  std::wstring currentFile;  // under lock; empty once all files are in place
  vzip::Outcome outcome;     // written by the worker before kDoneMsg
};
App app;

// A failure: a box, or with -quiet a line on standard error when there is one.
void Tell(HWND owner, const std::string& message) {
  if (!app.options.quiet) {
    MessageBoxW(owner, Wide(message).c_str(), app.caption.c_str(), MB_OK | MB_ICONERROR);
    return;
  }
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
  const std::string line = vzip::QuietLine(message);
  DWORD wrote = 0;
  WriteFile(err, line.data(), static_cast<DWORD>(line.size()), &wrote, nullptr);
}

void Work() {
  vzip::WinDisk disk;
  std::string shown;
  int shownPerMille = -1;
  app.outcome = vzip::Extract(
      app.archive, app.options, disk,
      [&](const std::string& path, std::uint64_t done, std::uint64_t total) {
        // A message per visible change only: a chunk is 256 KB, files are many.
        int perMille = total == 0 ? kBarRange : static_cast<int>(done * kBarRange / total);
        if (path != shown || perMille != shownPerMille) {
          if (path != shown) {
            std::lock_guard<std::mutex> g(app.lock);
            app.currentFile = Wide(path);
            shown = path;
          }
          shownPerMille = perMille;
          if (app.window) PostMessageW(app.window, kProgressMsg, static_cast<WPARAM>(perMille), 0);
        }
        return !app.stop.load();
      });
  if (app.window) PostMessageW(app.window, kDoneMsg, 0, 0);
}

// Without a window: extract, then tell a failure.
int WorkAlone() {
  Work();
  if (app.outcome.code != vzip::kExitSuccess) Tell(nullptr, app.outcome.message);
  return app.outcome.code;
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case kProgressMsg: {
      SendMessageW(app.bar, PBM_SETPOS, wp, 0);
      std::wstring name;
      {
        std::lock_guard<std::mutex> g(app.lock);
        name = app.currentFile;
      }
      std::wstring text = name.empty() ? L"All files are in place." : L"Writing " + name;
      SetWindowTextW(app.fileLabel, text.c_str());
      return 0;
    }
    case kDoneMsg:
      app.worker.join();
      app.running = false;
      if (app.outcome.code != vzip::kExitSuccess) {
        Tell(hwnd, app.outcome.message);
        DestroyWindow(hwnd);
      } else {
        SetTimer(hwnd, kCloseTimer, 1000, nullptr);  // let the user see the full bar
      }
      return 0;
    case WM_TIMER:
      if (wp == kCloseTimer) DestroyWindow(hwnd);
      return 0;
    case WM_CLOSE:
      // Closing while files are written stops after the current one; the worker reports it.
      if (app.running) {
        app.stop = true;
        return 0;
      }
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND Child(const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h,
           HFONT font) {
  HWND c = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, app.window,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return c;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  // DLLs already come from the system folder only (platform/win32/dlls_from_system.cpp).
  // Read first, so even the first failure knows whether it may show a box.
  std::string error;
  const bool parsed = vzip::ParseCommandLine(Utf8(GetCommandLineW()), app.options, error);
  if (!app.archive.Open()) {
    Tell(nullptr, "The archive cannot read its own file.");
    return vzip::kExitDamagedArchive;
  }
  if (std::string title = zipfile::ReadComment(app.archive); !title.empty())
    app.caption = Wide(title) + L" - " + kCaptionTail;
  if (!parsed) {
    Tell(nullptr, error);
    return vzip::kExitBadCommandLine;
  }
  if (show == SW_HIDE) return WorkAlone();  // a hidden start: no window at all

  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
  if (auto* init = win32::SystemFunction<decltype(::InitCommonControlsEx)>(L"comctl32.dll",
                                                                           "InitCommonControlsEx"))
    init(&icc);
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = L"VellmarArchive";
  RegisterClassExW(&wc);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT r = {0, 0, 420, 110};
  AdjustWindowRect(&r, style, FALSE);
  int w = r.right - r.left, h = r.bottom - r.top;
  app.window = CreateWindowExW(
      0, wc.lpszClassName, app.caption.c_str(), style, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
      (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, nullptr, nullptr, instance, nullptr);
  if (!app.window) return WorkAlone();  // no window to show progress in: extract all the same
  NONCLIENTMETRICSW ncm = {};
  ncm.cbSize = sizeof ncm;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  HFONT font = CreateFontIndirectW(&ncm.lfMessageFont);
  std::wstring into = L"Extracting into " + Wide(app.options.target);
  Child(L"STATIC", into.c_str(), SS_LEFT | SS_PATHELLIPSIS, 16, 14, 388, 18, font);
  app.fileLabel = Child(L"STATIC", L"Checking the archive...", SS_LEFT | SS_PATHELLIPSIS, 16, 38,
                        388, 18, font);
  app.bar = Child(PROGRESS_CLASSW, nullptr, PBS_SMOOTH, 16, 66, 388, 22, font);
  SendMessageW(app.bar, PBM_SETRANGE32, 0, kBarRange);
  ShowWindow(app.window, show);
  UpdateWindow(app.window);

  app.running = true;
  app.worker = std::thread(Work);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (app.worker.joinable()) app.worker.join();
  DeleteObject(font);
  return app.outcome.code;
}
