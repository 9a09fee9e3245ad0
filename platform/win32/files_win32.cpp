#include <windows.h>
// <windows.h> maps CopyFile to CopyFileW, which would rename files::CopyFile.
#undef CopyFile

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/win32/win32_text.h"
#include "platform/winnames.h"

namespace files {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Reads of InFile return at most this much at a time.
constexpr DWORD kReadMax = 1 << 20;
// Copies move 64 KB per call: here a 1 MB write() into the page cache often took 2-5 ms
// against 0.04 ms per 64 KB, which made copies of big files up to 4x slower.
constexpr DWORD kCopyChunk = 64 << 10;

bool IsPathError(DWORD e) {
  switch (e) {
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NET_RESP:
    case ERROR_NOT_READY:
      return true;
    default:
      return false;
  }
}

// Opening a device name reaches the device, and Wine even reports a directory of that name
// as created, so such paths are refused before any call.
bool HasReservedName(std::wstring_view path) {
  const std::string text = win32::Utf8(path);
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find_first_of("\\/", start);
    if (end == std::string::npos) end = text.size();
    if (winnames::IsReservedDeviceName(std::string_view(text).substr(start, end - start)))
      return true;
    start = end + 1;
  }
  return false;
}

bool IsDiskFull(DWORD e) {
  return e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL;
}

// Codes for opening, creating or renaming a file; the same mapping as the POSIX layer.
int OpenCode(DWORD e) {
  if (e == ERROR_FILE_NOT_FOUND) return err::kFileNotFound;
  if (e == ERROR_ACCESS_DENIED) return err::kPermissionDenied;
  if (IsDiskFull(e)) return err::kDiskFull;
  if (IsPathError(e)) return err::kPathNotFound;
  return err::kPathFileAccess;
}

int WriteCode(DWORD e) {
  return IsDiskFull(e) ? err::kDiskFull : err::kDeviceIO;
}

bool IsDirectory(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Opens an existing file for reading; a directory is refused as Windows refuses it.
int OpenForReading(const std::wstring& path, HANDLE& h) {
  h = INVALID_HANDLE_VALUE;
  if (HasReservedName(path)) return err::kPathNotFound;
  h = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h != INVALID_HANDLE_VALUE) return 0;
  DWORD e = GetLastError();
  if (e == ERROR_ACCESS_DENIED && IsDirectory(path)) return err::kPathFileAccess;
  return OpenCode(e);
}

// The folder part of a path, separator included ("" for a bare name).
std::wstring FolderOf(const std::wstring& path) {
  std::size_t cut = path.find_last_of(L"\\/:");
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

// Creates a new, uniquely named file in the folder; 0 or a failure code.
int CreateTemp(const std::wstring& folder, std::wstring& name, HANDLE& h) {
  static LONG counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    wchar_t leaf[64];
    swprintf(leaf, 64, L"~cp%lx_%lx.tmp", GetCurrentProcessId(),
             static_cast<unsigned long>(InterlockedIncrement(&counter)));
    name = folder + leaf;
    h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                    nullptr);
    if (h != INVALID_HANDLE_VALUE) return 0;
    DWORD e = GetLastError();
    if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) return OpenCode(e);
  }
  return err::kPathFileAccess;
}

// Streams everything from in to out; 0 or a failure code.
int Pump(HANDLE in, HANDLE out) {
  // A source whose size changes meanwhile fails the copy: what was read would be neither its
  // old nor its new content.
  LARGE_INTEGER expected{};
  if (!GetFileSizeEx(in, &expected)) return err::kDeviceIO;
  std::vector<char> buf(kCopyChunk);
  for (long long copied = 0;;) {
    DWORD got = 0;
    if (!ReadFile(in, buf.data(), kCopyChunk, &got, nullptr)) return err::kDeviceIO;
    if (got == 0) return copied == expected.QuadPart ? 0 : err::kDeviceIO;
    copied += got;
    for (DWORD done = 0; done < got;) {
      DWORD put = 0;
      if (!WriteFile(out, buf.data() + done, got - done, &put, nullptr))
        return WriteCode(GetLastError());
      done += put;
    }
  }
}

}  // namespace

struct InFile::Impl {
  HANDLE h = INVALID_HANDLE_VALUE;
};

InFile::InFile() : impl_(std::make_unique<Impl>()) {}
InFile::~InFile() {
  Close();
}

int InFile::Open(const std::string& path) {
  Close();
  return OpenForReading(win32::Wide(path), impl_->h);
}

int InFile::Read(char* buf, std::size_t n, std::size_t& got) {
  got = 0;
  if (impl_->h == INVALID_HANDLE_VALUE) return err::kBadFileName;
  DWORD want = n > kReadMax ? kReadMax : static_cast<DWORD>(n);
  DWORD r = 0;
  if (!ReadFile(impl_->h, buf, want, &r, nullptr)) return err::kDeviceIO;
  got = r;
  return 0;
}

int InFile::Close() {
  if (impl_->h == INVALID_HANDLE_VALUE) return 0;
  BOOL ok = CloseHandle(impl_->h);
  impl_->h = INVALID_HANDLE_VALUE;
  return ok ? 0 : err::kDeviceIO;
}

bool InFile::IsOpen() const {
  return impl_->h != INVALID_HANDLE_VALUE;
}

std::string DecodeCodePage(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int len = static_cast<int>(bytes.size());
  int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), len, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), len, wide.data(), n);
  return win32::Utf8(wide);
}

int CopyFile(const std::string& source, const std::string& target) {
  const std::wstring src = win32::Wide(source);
  const std::wstring dst = win32::Wide(target);
  if (HasReservedName(dst)) return err::kPathNotFound;
  HANDLE in;
  if (int code = OpenForReading(src, in)) return code;
  // Windows refuses to replace a directory or a read-only file; Wine may not, so ask first.
  DWORD old = GetFileAttributesW(dst.c_str());
  if (old != INVALID_FILE_ATTRIBUTES &&
      (old & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
    CloseHandle(in);
    return err::kPathFileAccess;
  }
  std::wstring tmp;
  HANDLE out;
  if (int code = CreateTemp(FolderOf(dst), tmp, out)) {
    CloseHandle(in);
    return code;
  }
  int code = Pump(in, out);
  FILETIME written;
  if (code == 0 && GetFileTime(in, nullptr, nullptr, &written))
    SetFileTime(out, nullptr, nullptr, &written);  // keep the source's date, as Windows does
  CloseHandle(in);
  if (code == 0 && !FlushFileBuffers(out)) code = WriteCode(GetLastError());
  if (!CloseHandle(out) && code == 0) code = err::kDeviceIO;
  if (code == 0 &&
      !MoveFileExW(tmp.c_str(), dst.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    code = OpenCode(GetLastError());
  if (code != 0) DeleteFileW(tmp.c_str());
  return code;
}

int CreateDir(const std::string& path) {
  const std::wstring dir = win32::Wide(path);
  if (HasReservedName(dir)) return err::kPathNotFound;
  if (CreateDirectoryW(dir.c_str(), nullptr)) return 0;
  DWORD e = GetLastError();
  // Wine answers "file not found" for a name longer than the file system allows.
  if (IsPathError(e) || e == ERROR_FILE_NOT_FOUND) return err::kPathNotFound;
  return err::kPathFileAccess;  // exists, refused, locked, write-protected or otherwise
}

}  // namespace files
