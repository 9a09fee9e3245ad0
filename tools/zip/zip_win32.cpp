// The archive program's window: a thin Win32 shell around extract.h. A worker thread
// writes the files and posts its progress; the window shows it, reports a failure in a
// message box and closes itself about a second after the last file.
#include <windows.h>
// commctrl.h needs the types of windows.h.
#include <commctrl.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "platform/win32/win32_text.h"
#include "tools/zip/extract.h"

namespace {

using win32::Utf8;
using win32::Wide;

constexpr wchar_t kTitle[] = L"Vellmar Development System 2.0 - Archive";
constexpr UINT kProgressMsg = WM_APP + 1;  // wParam: files done, lParam: total
constexpr UINT kDoneMsg = WM_APP + 2;
constexpr UINT_PTR kCloseTimer = 1;

std::string Reason(DWORD code) {
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring w = text ? text : L"";
  if (text) LocalFree(text);
  while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L' ')) w.pop_back();
  return w.empty() ? "Windows error " + std::to_string(code) : Utf8(w);
}

class WinDisk : public vzip::Disk {
 public:
  bool IsDir(const std::string& path) override {
    DWORD a = GetFileAttributesW(Wide(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
  }
  bool Exists(const std::string& path) override {
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  std::string MakeDir(const std::string& path) override {
    if (CreateDirectoryW(Wide(path).c_str(), nullptr)) return {};
    DWORD e = GetLastError();
    return e == ERROR_ALREADY_EXISTS && IsDir(path) ? std::string() : Reason(e);
  }
  // Temporary file in the same folder, then one replacing move: a reader never sees half
  // a file and a failure leaves the old one as it was.
  std::string WriteFile(const std::string& path, std::string_view data) override {
    std::wstring target = Wide(path);
    std::wstring folder = target.substr(0, target.find_last_of(L"\\/") + 1);
    wchar_t tmp[MAX_PATH + 16];
    if (!GetTempFileNameW(folder.empty() ? L"." : folder.c_str(), L"vz", 0, tmp))
      return Reason(GetLastError());
    HANDLE h =
        CreateFileW(tmp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD e = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    for (std::size_t done = 0; e == 0 && done < data.size();) {
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1 << 20));
      DWORD wrote = 0;
      if (!::WriteFile(h, data.data() + done, chunk, &wrote, nullptr)) e = GetLastError();
      done += wrote;
    }
    if (e == 0 && !FlushFileBuffers(h)) e = GetLastError();
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (e == 0 &&
        !MoveFileExW(tmp, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      e = GetLastError();
    if (e != 0) {
      DeleteFileW(tmp);
      return Reason(e);
    }
    return {};
  }
};

struct App {
  HWND window = nullptr, fileLabel = nullptr, bar = nullptr;
  vzip::Options options;
  std::string image;
  std::thread worker;
  std::atomic<bool> stop{false};
  std::atomic<bool> running{false};
  std::mutex lock;
  std::wstring currentFile;  // under lock
  vzip::Outcome outcome;     // written by the worker before kDoneMsg
};
App app;

void Work() {
  WinDisk disk;
  app.outcome = vzip::Extract(app.image, app.options, disk,
                              [](const std::string& path, std::size_t i, std::size_t n) {
                                {
                                  std::lock_guard<std::mutex> g(app.lock);
                                  app.currentFile = Wide(path);
                                }
                                PostMessageW(app.window, kProgressMsg, i, n);
                                return !app.stop.load();
                              });
  PostMessageW(app.window, kDoneMsg, 0, 0);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case kProgressMsg: {
      SendMessageW(app.bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(lp));
      SendMessageW(app.bar, PBM_SETPOS, wp, 0);
      std::wstring name;
      {
        std::lock_guard<std::mutex> g(app.lock);
        name = app.currentFile;
      }
      std::wstring text = static_cast<std::size_t>(wp) < static_cast<std::size_t>(lp)
                              ? L"Writing " + name
                              : L"All files are in place.";
      SetWindowTextW(app.fileLabel, text.c_str());
      return 0;
    }
    case kDoneMsg:
      app.worker.join();
      app.running = false;
      if (!app.outcome.ok) {
        MessageBoxW(hwnd, Wide(app.outcome.message).c_str(), kTitle, MB_OK | MB_ICONERROR);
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

bool ReadSelf(std::string& out) {
  wchar_t path[32768];
  DWORD n = GetModuleFileNameW(nullptr, path, 32768);
  if (n == 0 || n >= 32768) return false;
  HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(h, &size) && size.QuadPart < (1LL << 31);
  if (ok) out.resize(static_cast<std::size_t>(size.QuadPart));
  for (std::size_t done = 0; ok && done < out.size();) {
    DWORD got = 0;
    ok = ReadFile(h, out.data() + done, static_cast<DWORD>(out.size() - done), &got, nullptr) &&
         got > 0;
    done += got;
  }
  CloseHandle(h);
  return ok;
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
  std::string error;
  if (!vzip::ParseCommandLine(Utf8(GetCommandLineW()), app.options, error)) {
    MessageBoxW(nullptr, Wide(error).c_str(), kTitle, MB_OK | MB_ICONERROR);
    return 2;
  }
  if (!ReadSelf(app.image)) {
    MessageBoxW(nullptr, L"The archive cannot read its own file.", kTitle, MB_OK | MB_ICONERROR);
    return 1;
  }

  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&icc);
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
      0, wc.lpszClassName, kTitle, style, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
      (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, nullptr, nullptr, instance, nullptr);
  if (!app.window) return 1;
  NONCLIENTMETRICSW ncm = {};
  ncm.cbSize = sizeof ncm;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  HFONT font = CreateFontIndirectW(&ncm.lfMessageFont);
  std::wstring into = L"Extracting into " + Wide(app.options.target);
  Child(L"STATIC", into.c_str(), SS_LEFT | SS_PATHELLIPSIS, 16, 14, 388, 18, font);
  app.fileLabel = Child(L"STATIC", L"Checking the archive...", SS_LEFT | SS_PATHELLIPSIS, 16, 38,
                        388, 18, font);
  app.bar = Child(PROGRESS_CLASSW, nullptr, PBS_SMOOTH, 16, 66, 388, 22, font);
  ShowWindow(app.window, show == SW_HIDE ? SW_SHOWNORMAL : show);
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
  return app.outcome.ok ? 0 : 1;
}
