/*
 * Implements the extractor's Disk and Source with wide-character Win32 calls, converting each
 * UTF-8 path to UTF-16. Create makes a fresh temporary file in the target's folder with CREATE_NEW
 * and keeps it open; WinFile writes into it, and Commit stamps the entry's time, flushes, closes
 * and moves it over the target, while the destructor deletes the temporary whenever that did not
 * complete. SelfSource opens the running program's own file and reads ranges of it on demand.
 * Reason turns a Windows error code into trimmed UTF-8 text for every failure message.
 */
#include "tools/zip/win32_disk.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <memory>
#include <string>

#include "platform/win32/win32_text.h"

namespace vzip {
namespace {

using win32::Utf8;
using win32::Wide;

// The system allocates the text; it is freed here, and trailing CR, LF and spaces are trimmed so
// the message can be joined into a line.
std::string Reason(DWORD code) {
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring w = text ? text : L"";
  if (text) LocalFree(text);
  while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L' ')) w.pop_back();
  // An error code with no system text still gives a message that names the number.
  return w.empty() ? "Windows error " + std::to_string(code) : Utf8(w);
}

// Data goes to a temporary file in the target's folder, which replaces the target in one
// move once it is whole: a reader never sees half a file, a failure leaves the old one.
class WinFile : public OutFile {
 public:
  WinFile(HANDLE h, std::wstring tmp, std::wstring target)
      : h_(h), tmp_(std::move(tmp)), target_(std::move(target)) {}
  // Unless the move succeeded, the temporary is deleted, so a failure leaves the old target as it
  // was.
  ~WinFile() override {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    if (!placed_) DeleteFileW(tmp_.c_str());
  }
  std::string Write(const char* data, std::size_t size) override {
    while (size > 0) {
      DWORD wrote = 0;
      // WriteFile takes a DWORD length, so writes go out at most 1 MiB at a time.
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 20));
      if (!::WriteFile(h_, data, chunk, &wrote, nullptr)) return Reason(GetLastError());
      data += wrote;
      size -= wrote;
    }
    return {};
  }
  // Only the last-write time is set; creation and access times are left alone.
  std::string Commit(const zipfile::Entry& e) override {
    FILETIME when;
    if (!Stamp(e, when) || !SetFileTime(h_, nullptr, nullptr, &when) || !FlushFileBuffers(h_))
      return Reason(GetLastError());
    // h_ is cleared before CloseHandle, so the destructor never closes it a second time.
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(h)) return Reason(GetLastError());
    // MOVEFILE_REPLACE_EXISTING replaces an existing target, and MOVEFILE_WRITE_THROUGH returns
    // only once the move is done on disk.
    if (!MoveFileExW(tmp_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return Reason(GetLastError());
    placed_ = true;
    return {};
  }

 private:
  // The time the install record also holds (see zipfile::StampedTime), as a FILETIME.
  static bool Stamp(const zipfile::Entry& e, FILETIME& out) {
    const std::int64_t seconds = zipfile::StampedTime(e);
    if (seconds == -1 && !e.unixTime) return false;
    // Shifts Unix seconds to the FILETIME epoch and scales to 100-nanosecond units: 0 seconds
    // gives 116444736000000000.
    ULONGLONG t = (static_cast<ULONGLONG>(seconds) + 11644473600ULL) * 10000000ULL;
    out.dwLowDateTime = static_cast<DWORD>(t);
    out.dwHighDateTime = static_cast<DWORD>(t >> 32);
    return true;
  }

  HANDLE h_;
  std::wstring tmp_, target_;
  bool placed_ = false;
};

}  // namespace

// INVALID_FILE_ATTRIBUTES means the path could not be queried; it is treated as not a folder.
bool WinDisk::IsDir(const std::string& path) {
  DWORD a = GetFileAttributesW(Wide(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool WinDisk::Exists(const std::string& path) {
  return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WinDisk::IsLink(const std::string& path) {
  DWORD a = GetFileAttributesW(Wide(path).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

// As on POSIX, an existing path passes only when it is a folder.
std::string WinDisk::MakeDir(const std::string& path) {
  if (CreateDirectoryW(Wide(path).c_str(), nullptr)) return {};
  DWORD e = GetLastError();
  return e == ERROR_ALREADY_EXISTS && IsDir(path) ? std::string() : Reason(e);
}

std::unique_ptr<OutFile> WinDisk::Create(const std::string& path, std::string& error) {
  std::wstring target = Wide(path);
  // The temporary goes in the target's own folder, so the final move stays in that folder.
  std::wstring folder = target.substr(0, target.find_last_of(L"\\/") + 1);
  // A fresh name, created here and kept open: nobody can have made it first or swap it after.
  static std::atomic<unsigned> serial{0};
  // The loop tries again only while the chosen name already exists; any other error ends it and is
  // reported.
  DWORD code = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < 1000 && code == ERROR_FILE_EXISTS; ++attempt) {
    wchar_t name[40];
    // Eight hex digits from the tick count mixed with the process id, then four from a counter
    // shared by all calls, so calls in the same tick still get different names.
    swprintf(name, 40, L"vz%08lX%04X.tmp", GetTickCount() ^ (GetCurrentProcessId() << 16),
             serial++ & 0xFFFF);
    std::wstring tmp = folder + name;
    // CREATE_NEW fails when the name exists, and a share mode of 0 keeps others from opening the
    // file while it is held.
    HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h != INVALID_HANDLE_VALUE) return std::make_unique<WinFile>(h, tmp, target);
    code = GetLastError();
  }
  error = Reason(code);
  return nullptr;
}

SelfSource::~SelfSource() {
  if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
}

// Fails when the module path is missing or longer than the buffer, or when the file cannot be
// opened or sized.
bool SelfSource::Open() {
  std::wstring path(32768, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  // A result equal to the buffer size means the path was cut short, which is treated as a failure.
  if (n == 0 || n >= path.size()) return false;
  path.resize(n);
  h_ = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                   FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  LARGE_INTEGER size;
  if (h_ == INVALID_HANDLE_VALUE || !GetFileSizeEx(h_, &size)) return false;
  size_ = static_cast<std::uint64_t>(size.QuadPart);
  return true;
}

// Each read carries its own offset in an OVERLAPPED, so reads need no shared file position; a read
// of 0 bytes means the range runs past the end.
bool SelfSource::ReadAt(std::uint64_t offset, void* into, std::size_t n) {
  char* p = static_cast<char*>(into);
  while (n > 0) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    // A read asks for at most 1 GiB so the count fits a DWORD; larger requests loop.
    DWORD want = static_cast<DWORD>(std::min<std::size_t>(n, 1 << 30));
    if (!ReadFile(h_, p, want, &got, &at) || got == 0) return false;
    p += got;
    offset += got;
    n -= got;
  }
  return true;
}

}  // namespace vzip
