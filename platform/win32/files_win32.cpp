#include <windows.h>
// <windows.h> maps CopyFile to CopyFileW, which would rename files::CopyFile.
#undef CopyFile

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/win32/win32_codes.h"
#include "platform/win32/win32_syslib.h"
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

// ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64's headers lack.
constexpr DWORD kErrorDiskQuotaExceeded = 1295;

bool IsDiskFull(DWORD e) {
  return e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL || e == kErrorDiskQuotaExceeded;
}

// Codes for opening, creating or renaming a file; the same mapping as the POSIX layer.
err::Code OpenCode(DWORD e) {
  if (e == ERROR_FILE_NOT_FOUND) return err::kFileNotFound;
  if (e == ERROR_ACCESS_DENIED) return err::kPermissionDenied;
  if (IsDiskFull(e)) return err::kDiskFull;
  if (IsPathError(e)) return err::kPathNotFound;
  return err::kPathFileAccess;
}

err::Code WriteCode(DWORD e) {
  return IsDiskFull(e) ? err::kDiskFull : err::kDeviceIO;
}

bool IsDirectory(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Opens an existing file for reading; a directory is refused as Windows refuses it.
err::Code OpenForReading(const std::wstring& path, HANDLE& h) {
  h = INVALID_HANDLE_VALUE;
  if (HasReservedName(path)) return err::kPathNotFound;
  h = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h != INVALID_HANDLE_VALUE) return err::kOk;
  DWORD e = GetLastError();
  if (e == ERROR_ACCESS_DENIED && IsDirectory(path)) return err::kPathFileAccess;
  return OpenCode(e);
}

// The folder part of a path, separator included ("" for a bare name).
std::wstring FolderOf(const std::wstring& path) {
  std::size_t cut = path.find_last_of(L"\\/:");
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

// A name in the folder that no other file has had lately: a pending restart rename may still
// name a temporary file after it is gone, so its name must not come back.
std::wstring UniqueName(const std::wstring& folder, const wchar_t* prefix) {
  static LONG counter = 0;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  wchar_t leaf[80];
  swprintf(leaf, 80, L"%ls%lx_%lx_%llx.tmp", prefix, GetCurrentProcessId(),
           static_cast<unsigned long>(InterlockedIncrement(&counter)),
           static_cast<unsigned long long>(now.QuadPart));
  return folder + leaf;
}

// Creates a new, uniquely named file in the folder; 0 or a failure code.
err::Code CreateTemp(const std::wstring& folder, std::wstring& name, HANDLE& h) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = UniqueName(folder, L"~cp");
    h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                    nullptr);
    if (h != INVALID_HANDLE_VALUE) return err::kOk;
    DWORD e = GetLastError();
    if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) return OpenCode(e);
  }
  return err::kPathFileAccess;
}

bool MoveInto(const std::wstring& from, const std::wstring& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// Another program holds the target: a loaded DLL, or a file open without delete sharing.
bool InUse(DWORD e, const std::wstring& target) {
  if (e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION || e == ERROR_USER_MAPPED_FILE)
    return true;
  const DWORD a = GetFileAttributesW(target.c_str());
  return e == ERROR_ACCESS_DENIED && a != INVALID_FILE_ATTRIBUTES &&
         !(a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

// Renames the target to a fresh name in its folder; Windows allows that for a loaded DLL.
bool MoveAside(const std::wstring& target, std::wstring& aside) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    aside = UniqueName(FolderOf(target), L"~old");
    if (MoveFileExW(target.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD e = GetLastError();
    if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

constexpr int kInUseRetries = 8;
constexpr DWORD kInUseRetryMs = 250;  // about two seconds in all

// The new content is whole in `tmp` beside a target that is in use. Replaces the target now
// if its holder lets go or lets it be renamed; otherwise leaves `tmp` to replace it when
// Windows restarts. At every step the target is its old content or the new one, whole.
err::Code ReplaceInUse(const std::wstring& tmp, const std::wstring& dst) {
  for (int i = 0; i < kInUseRetries; ++i) {
    Sleep(kInUseRetryMs);
    if (MoveInto(tmp, dst)) return err::kOk;
    const DWORD e = GetLastError();
    if (!InUse(e, dst)) return OpenCode(e);
  }
  // From here on a restart finishes the job whatever happens next, even power lost while
  // the old file is aside. Once the new file is in place this rename names no file and
  // Windows skips it.
  if (!MoveFileExW(tmp.c_str(), dst.c_str(),
                   MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING))
    return err::kFileInUse;
  std::wstring aside;
  if (!MoveAside(dst, aside)) return err::kReplacedAtRestart;
  if (MoveInto(tmp, dst)) {
    MoveFileExW(aside.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);  // unmapped by then
    return err::kOk;
  }
  // The old file goes back; the pending rename still brings the new one at restart.
  MoveFileExW(aside.c_str(), dst.c_str(), MOVEFILE_WRITE_THROUGH);
  return err::kReplacedAtRestart;
}

// Streams everything from in to out; 0 or a failure code.
err::Code Pump(HANDLE in, HANDLE out) {
  // A source whose size changes meanwhile fails the copy: what was read would be neither its
  // old nor its new content.
  LARGE_INTEGER expected{};
  if (!GetFileSizeEx(in, &expected)) return err::kDeviceIO;
  std::vector<char> buf(kCopyChunk);
  for (long long copied = 0;;) {
    DWORD got = 0;
    if (!ReadFile(in, buf.data(), kCopyChunk, &got, nullptr)) return err::kDeviceIO;
    if (got == 0) return copied == expected.QuadPart ? err::kOk : err::kDeviceIO;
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

err::Code InFile::Open(const std::string& path) {
  Close();
  return OpenForReading(win32::Wide(path), impl_->h);
}

err::Code InFile::Read(char* buf, std::size_t n, std::size_t& got) {
  got = 0;
  if (impl_->h == INVALID_HANDLE_VALUE) return err::kBadFileName;
  DWORD want = n > kReadMax ? kReadMax : static_cast<DWORD>(n);
  DWORD r = 0;
  if (!ReadFile(impl_->h, buf, want, &r, nullptr)) return err::kDeviceIO;
  got = r;
  return err::kOk;
}

err::Code InFile::Seek(std::uint64_t offset) {
  if (impl_->h == INVALID_HANDLE_VALUE) return err::kBadFileName;
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(impl_->h, to, nullptr, FILE_BEGIN) ? err::kOk : err::kDeviceIO;
}

std::uint64_t InFile::Size() const {
  LARGE_INTEGER size{};
  return impl_->h != INVALID_HANDLE_VALUE && GetFileSizeEx(impl_->h, &size)
             ? static_cast<std::uint64_t>(size.QuadPart)
             : 0;
}

err::Code InFile::Close() {
  if (impl_->h == INVALID_HANDLE_VALUE) return err::kOk;
  BOOL ok = CloseHandle(impl_->h);
  impl_->h = INVALID_HANDLE_VALUE;
  return ok ? err::kOk : err::kDeviceIO;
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

err::Code CopyFile(const std::string& source, const std::string& target) {
  const std::wstring src = win32::Wide(source);
  const std::wstring dst = win32::Wide(target);
  if (HasReservedName(dst)) return err::kPathNotFound;
  HANDLE in;
  if (err::Code code = OpenForReading(src, in)) return code;
  // Windows refuses to replace a directory or a read-only file; Wine may not, so ask first.
  const DWORD old = GetFileAttributesW(dst.c_str());
  if (old != INVALID_FILE_ATTRIBUTES &&
      (old & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
    CloseHandle(in);
    return old & FILE_ATTRIBUTE_DIRECTORY ? err::kPathFileAccess : err::kReadOnly;
  }
  std::wstring tmp;
  HANDLE out;
  if (err::Code code = CreateTemp(FolderOf(dst), tmp, out)) {
    CloseHandle(in);
    return code;
  }
  err::Code code = Pump(in, out);
  FILETIME written;
  if (code == err::kOk && GetFileTime(in, nullptr, nullptr, &written))
    SetFileTime(out, nullptr, nullptr, &written);  // keep the source's date, as Windows does
  CloseHandle(in);
  if (code == err::kOk && !FlushFileBuffers(out)) code = WriteCode(GetLastError());
  if (!CloseHandle(out) && code == err::kOk) code = err::kDeviceIO;
  if (code == err::kOk && !MoveInto(tmp, dst)) {
    const DWORD e = GetLastError();
    code = InUse(e, dst) ? ReplaceInUse(tmp, dst) : OpenCode(e);
  }
  if (code != err::kOk && code != err::kReplacedAtRestart) DeleteFileW(tmp.c_str());
  return code;
}

struct OutFile::Impl {
  HANDLE h = INVALID_HANDLE_VALUE;
};

OutFile::OutFile() : impl_(std::make_unique<Impl>()) {}
OutFile::~OutFile() {
  Close();
}

err::Code OutFile::Create(const std::string& path, bool mustBeNew) {
  Close();
  const std::wstring wide = win32::Wide(path);
  if (HasReservedName(wide)) return err::kPathNotFound;
  impl_->h = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         mustBeNew ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (impl_->h != INVALID_HANDLE_VALUE) return err::kOk;
  const DWORD e = GetLastError();
  return e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS ? err::kPathFileAccess : OpenCode(e);
}

err::Code OutFile::Write(std::string_view bytes) {
  if (impl_->h == INVALID_HANDLE_VALUE) return err::kBadFileName;
  while (!bytes.empty()) {
    DWORD put = 0;
    const DWORD want = bytes.size() > kCopyChunk ? kCopyChunk : static_cast<DWORD>(bytes.size());
    if (!WriteFile(impl_->h, bytes.data(), want, &put, nullptr)) return WriteCode(GetLastError());
    bytes.remove_prefix(put);
  }
  return err::kOk;
}

err::Code OutFile::Close() {
  if (impl_->h == INVALID_HANDLE_VALUE) return err::kOk;
  const bool ok = CloseHandle(impl_->h);
  impl_->h = INVALID_HANDLE_VALUE;
  return ok ? err::kOk : err::kDeviceIO;
}

bool OutFile::IsOpen() const {
  return impl_->h != INVALID_HANDLE_VALUE;
}

std::string TempFolder() {
  wchar_t buf[MAX_PATH + 2];
  const DWORD n = GetTempPathW(MAX_PATH + 2, buf);
  std::wstring path(buf, n > 0 && n <= MAX_PATH + 1 ? n : 0);
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return win32::Utf8(path);
}

std::string CurrentFolder() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring path(n, L'\0');
  path.resize(GetCurrentDirectoryW(n, path.data()));
  return win32::Utf8(path);
}

Facts Examine(const std::string& path) {
  Facts f;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(win32::Wide(path).c_str(), GetFileExInfoStandard, &data)) return f;
  f.exists = true;
  f.folder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  f.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
      data.ftLastWriteTime.dwLowDateTime;
  f.modified = static_cast<std::int64_t>(ticks / 10000000) - 11644473600LL;  // from 1601
  return f;
}

err::Code WriteWhole(const std::string& path, std::string_view bytes) {
  const std::wstring dst = win32::Wide(path);
  if (HasReservedName(dst)) return err::kPathNotFound;
  std::wstring tmp;
  HANDLE out;
  if (err::Code code = CreateTemp(FolderOf(dst), tmp, out)) return code;
  err::Code code = err::kOk;
  for (std::string_view rest = bytes; code == err::kOk && !rest.empty();) {
    DWORD put = 0;
    const DWORD want = rest.size() > kCopyChunk ? kCopyChunk : static_cast<DWORD>(rest.size());
    if (!WriteFile(out, rest.data(), want, &put, nullptr))
      code = WriteCode(GetLastError());
    else
      rest.remove_prefix(put);
  }
  if (code == err::kOk && !FlushFileBuffers(out)) code = WriteCode(GetLastError());
  if (!CloseHandle(out) && code == err::kOk) code = err::kDeviceIO;
  if (code == err::kOk && !MoveInto(tmp, dst)) code = OpenCode(GetLastError());
  if (code != err::kOk) DeleteFileW(tmp.c_str());
  return code;
}

err::Code RemoveFile(const std::string& path) {
  const std::wstring file = win32::Wide(path);
  if (HasReservedName(file)) return err::kPathNotFound;
  if (DeleteFileW(file.c_str())) return err::kOk;
  const DWORD e = GetLastError();
  if (!InUse(e, file)) return OpenCode(e);
  return MoveFileExW(file.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) ? err::kRemovedAtRestart
                                                                         : err::kFileInUse;
}

err::Code RemoveFolder(const std::string& path) {
  const std::wstring folder = win32::Wide(path);
  if (RemoveDirectoryW(folder.c_str())) return err::kOk;
  const DWORD e = GetLastError();
  return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? err::kPathNotFound
                                                                : err::kPathFileAccess;
}

namespace {

void CollectFiles(const std::wstring& root, const std::wstring& rel,
                  std::vector<std::string>& out) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((root + rel + L"*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      CollectFiles(root, rel + name + L"\\", out);
    else
      out.push_back(win32::Utf8(rel + name));
  } while (FindNextFileW(h, &found));
  FindClose(h);
}

}  // namespace

std::vector<std::string> FilesBelow(const std::string& folder) {
  std::wstring root = win32::Wide(folder);
  if (!root.empty() && root.back() != L'\\') root += L'\\';
  std::vector<std::string> out;
  CollectFiles(root, L"", out);
  std::sort(out.begin(), out.end());
  return out;
}

// Windows lets a running program's file be renamed, not deleted: it moves to the temporary
// folder, to be deleted at the next restart, and its own folder can go at once.
err::Code RemoveRunningProgram(const std::string& path) {
  const std::wstring file = win32::Wide(path);
  std::wstring temp = win32::Wide(TempFolder());
  const std::wstring aside = UniqueName(temp + L"\\", L"~uninst");
  if (MoveFileExW(file.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH) &&
      MoveFileExW(aside.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
    return err::kOk;
  return MoveFileExW(file.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) ? err::kRemovedAtRestart
                                                                         : err::kFileInUse;
}

std::string AllUsersDesktop() {
  // FOLDERID_PublicDesktop
  static const GUID kPublicDesktop = {
      0xC4AA340D, 0xF20F, 0x4863, {0xAF, 0xEF, 0xF8, 0x7E, 0xF2, 0xE6, 0xBA, 0x25}};
  using GetPath = HRESULT WINAPI(REFGUID, DWORD, HANDLE, PWSTR*);
  using Free = void WINAPI(LPVOID);
  static auto* getPath = win32::SystemFunction<GetPath>(L"shell32.dll", "SHGetKnownFolderPath");
  static auto* free = win32::SystemFunction<Free>(L"ole32.dll", "CoTaskMemFree");
  if (!getPath || !free) return {};
  PWSTR path = nullptr;
  std::string out;
  if (SUCCEEDED(getPath(kPublicDesktop, 0, nullptr, &path))) out = win32::Utf8(path);
  free(path);
  return out;
}

err::Code CreateDir(const std::string& path) {
  const std::wstring dir = win32::Wide(path);
  if (HasReservedName(dir)) return err::kPathNotFound;
  if (CreateDirectoryW(dir.c_str(), nullptr)) return err::kOk;
  return win32::CreateDirCode(GetLastError());
}

}  // namespace files

namespace win32 {

// Only the name or the shape of the path makes a bad directory; a full disk or a device
// error says nothing about the path, and the rest means it exists or is refused.
err::Code CreateDirCode(unsigned long error) {
  // Wine answers "file not found" for a name longer than the file system allows.
  if (files::IsPathError(error) || error == ERROR_FILE_NOT_FOUND) return err::kPathNotFound;
  if (files::IsDiskFull(error)) return err::kDiskFull;
  switch (error) {
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
    case ERROR_GEN_FAILURE:
    case ERROR_SECTOR_NOT_FOUND:
      return err::kDeviceIO;
    default:  // exists, refused, locked, write-protected, ...
      return err::kPathFileAccess;
  }
}

}  // namespace win32
