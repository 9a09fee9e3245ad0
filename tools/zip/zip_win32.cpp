// The archive program's window: a thin Win32 shell around extract.h, reading the archive
// from its own file. A worker thread writes the files and posts its progress (the file
// being written and the share of bytes done); the window shows it, reports a failure in a
// message box and closes itself about a second after the last file. The exit code is one of
// exit_codes.h.
#include <windows.h>
// commctrl.h needs the types of windows.h.
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/win32/win32_text.h"
#include "tools/zip/extract.h"

namespace {

using win32::Utf8;
using win32::Wide;

// The window's caption: the product's title from the archive's comment, then this.
constexpr wchar_t kCaptionTail[] = L"Archive";
constexpr UINT kProgressMsg = WM_APP + 1;  // wParam: per mille of the bytes done
constexpr int kBarRange = 1000;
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

// Data goes to a temporary file in the target's folder, which replaces the target in one
// move once it is whole: a reader never sees half a file, a failure leaves the old one.
class WinFile : public vzip::OutFile {
 public:
  WinFile(HANDLE h, std::wstring tmp, std::wstring target)
      : h_(h), tmp_(std::move(tmp)), target_(std::move(target)) {}
  ~WinFile() override {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    if (!placed_) DeleteFileW(tmp_.c_str());
  }
  std::string Write(const char* data, std::size_t size) override {
    while (size > 0) {
      DWORD wrote = 0;
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 20));
      if (!::WriteFile(h_, data, chunk, &wrote, nullptr)) return Reason(GetLastError());
      data += wrote;
      size -= wrote;
    }
    return {};
  }
  std::string Commit(const zipfile::Entry& e) override {
    FILETIME when;
    if (!Stamp(e, when) || !SetFileTime(h_, nullptr, nullptr, &when) || !FlushFileBuffers(h_))
      return Reason(GetLastError());
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(h)) return Reason(GetLastError());
    if (!MoveFileExW(tmp_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return Reason(GetLastError());
    placed_ = true;
    return {};
  }

 private:
  // The entry's UTC timestamp, or its DOS time read as local time as Windows tools do.
  static bool Stamp(const zipfile::Entry& e, FILETIME& out) {
    if (e.unixTime) {
      ULONGLONG t = (static_cast<ULONGLONG>(*e.unixTime) + 11644473600ULL) * 10000000ULL;
      out.dwLowDateTime = static_cast<DWORD>(t);
      out.dwHighDateTime = static_cast<DWORD>(t >> 32);
      return true;
    }
    zipfile::CivilTime c = zipfile::DosTime(e);
    SYSTEMTIME local = {static_cast<WORD>(c.year),
                        static_cast<WORD>(c.month),
                        0,
                        static_cast<WORD>(c.day),
                        static_cast<WORD>(c.hour),
                        static_cast<WORD>(c.minute),
                        static_cast<WORD>(c.second),
                        0};
    SYSTEMTIME utc;
    return TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) &&
           SystemTimeToFileTime(&utc, &out);
  }

  HANDLE h_;
  std::wstring tmp_, target_;
  bool placed_ = false;
};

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
  std::unique_ptr<vzip::OutFile> Create(const std::string& path, std::string& error) override {
    std::wstring target = Wide(path);
    std::wstring folder = target.substr(0, target.find_last_of(L"\\/") + 1);
    wchar_t tmp[MAX_PATH + 16];
    if (!GetTempFileNameW(folder.empty() ? L"." : folder.c_str(), L"vz", 0, tmp)) {
      error = Reason(GetLastError());
      return nullptr;
    }
    HANDLE h = CreateFileW(tmp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      error = Reason(GetLastError());
      DeleteFileW(tmp);
      return nullptr;
    }
    return std::make_unique<WinFile>(h, tmp, target);
  }
};

// The program's own file, read where the archive needs it; never loaded whole.
class SelfSource : public zipfile::Source {
 public:
  ~SelfSource() override {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  bool Open() {
    std::wstring path(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0 || n >= path.size()) return false;
    path.resize(n);
    h_ = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    LARGE_INTEGER size;
    if (h_ == INVALID_HANDLE_VALUE || !GetFileSizeEx(h_, &size)) return false;
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    return true;
  }
  std::uint64_t Size() const override { return size_; }
  bool ReadAt(std::uint64_t offset, void* into, std::size_t n) override {
    char* p = static_cast<char*>(into);
    while (n > 0) {
      OVERLAPPED at = {};
      at.Offset = static_cast<DWORD>(offset);
      at.OffsetHigh = static_cast<DWORD>(offset >> 32);
      DWORD got = 0;
      DWORD want = static_cast<DWORD>(std::min<std::size_t>(n, 1 << 30));
      if (!ReadFile(h_, p, want, &got, &at) || got == 0) return false;
      p += got;
      offset += got;
      n -= got;
    }
    return true;
  }

 private:
  HANDLE h_ = INVALID_HANDLE_VALUE;
  std::uint64_t size_ = 0;
};

struct App {
  std::wstring caption = kCaptionTail;
  HWND window = nullptr, fileLabel = nullptr, bar = nullptr;
  vzip::Options options;
  SelfSource archive;
  std::thread worker;
  std::atomic<bool> stop{false};
  std::atomic<bool> running{false};
  std::mutex lock;
  std::wstring currentFile;  // under lock; empty once all files are in place
  vzip::Outcome outcome;     // written by the worker before kDoneMsg
};
App app;

void Work() {
  WinDisk disk;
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
          PostMessageW(app.window, kProgressMsg, static_cast<WPARAM>(perMille), 0);
        }
        return !app.stop.load();
      });
  PostMessageW(app.window, kDoneMsg, 0, 0);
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
        MessageBoxW(hwnd, Wide(app.outcome.message).c_str(), app.caption.c_str(),
                    MB_OK | MB_ICONERROR);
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
  if (!app.archive.Open()) {
    MessageBoxW(nullptr, L"The archive cannot read its own file.", kCaptionTail,
                MB_OK | MB_ICONERROR);
    return vzip::kExitDamagedArchive;
  }
  if (std::string title = zipfile::ReadComment(app.archive); !title.empty())
    app.caption = Wide(title) + L" - " + kCaptionTail;
  std::string error;
  if (!vzip::ParseCommandLine(Utf8(GetCommandLineW()), app.options, error)) {
    MessageBoxW(nullptr, Wide(error).c_str(), app.caption.c_str(), MB_OK | MB_ICONERROR);
    return vzip::kExitBadCommandLine;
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
      0, wc.lpszClassName, app.caption.c_str(), style, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
      (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, nullptr, nullptr, instance, nullptr);
  if (!app.window) {  // no window to show progress in: extract all the same
    Work();
    return app.outcome.code;
  }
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
  return app.outcome.code;
}
