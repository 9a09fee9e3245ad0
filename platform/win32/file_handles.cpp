/*
 * Win32 primitives for opening, naming, locating and writing files, and the InFile and OutFile
 * classes of the portable file layer built on them. Each path is checked with HasReservedName
 * before CreateFileW opens it. OutFile::Create then confirms the opened handle is a plain, singly
 * linked disk file lying where its path names it and owned by an administrator, and only then
 * empties it. CreateTemp and UniqueName provide the temporary files that callers fill with
 * WriteAll and move over their targets with MoveInto. Each class keeps its handle in an Impl,
 * INVALID_HANDLE_VALUE while closed; Read, Seek and Write on a closed one return kBadFileName.
 */
#include "platform/win32/file_handles.h"

#include <aclapi.h>

#include <cwchar>

#include "platform/digits.h"
#include "platform/files.h"
#include "platform/win32/admin_only.h"
#include "platform/win32/security_win32.h"
#include "platform/win32/win32_codes.h"
#include "platform/win32/win32_text.h"
#include "platform/winnames.h"

namespace win32 {

namespace {

// Full sharing, so holding a handle never blocks other readers, writers or deleters of the same
// file.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsDirectory(const std::wstring& path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool HasReservedName(std::wstring_view path) {
  const std::string text = Utf8(path);
  // Each component between backslashes or slashes is checked, the empty one after a trailing
  // separator included; "C:\dir\x" checks "C:", "dir" and "x", and start passing the end stops the
  // loop.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find_first_of("\\/", start);
    if (end == std::string::npos) end = text.size();
    if (winnames::IsReservedDeviceName(std::string_view(text).substr(start, end - start)))
      return true;
    start = end + 1;
  }
  return false;
}

err::Code OpenForReading(const std::wstring& path, HANDLE& h) {
  // Set first, so the caller sees an invalid handle on every failure path.
  h = INVALID_HANDLE_VALUE;
  if (HasReservedName(path)) return err::kPathNotFound;
  h = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h != INVALID_HANDLE_VALUE) return err::kOk;
  DWORD e = GetLastError();
  // Opening a directory for reading fails with access denied, which becomes kPathFileAccess rather
  // than the code for an unreadable file.
  if (e == ERROR_ACCESS_DENIED && IsDirectory(path)) return err::kPathFileAccess;
  return OpenCode(e);
}

std::wstring DirectoryPart(const std::wstring& path) {
  // The colon counts as a separator, so "C:name" gives "C:" and "C:\a\b.txt" gives "C:\a\".
  std::size_t cut = path.find_last_of(L"\\/:");
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

std::wstring UniqueName(const std::wstring& folder, const wchar_t* prefix) {
  // The counter is shared by all threads and incremented atomically. Together with the process id
  // and the performance counter, it keeps names from repeating within and across processes.
  static LONG counter = 0;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  std::wstring name = folder + prefix;
  digits::Append(name, GetCurrentProcessId(), 1, 16);
  name += L'_';
  digits::Append(name, static_cast<unsigned long>(InterlockedIncrement(&counter)), 1, 16);
  name += L'_';
  digits::Append(name, static_cast<unsigned long long>(now.QuadPart), 1, 16);
  return name + L".tmp";
}

err::Code CreateTemp(const std::wstring& folder, std::wstring& name, HANDLE& h, bool adminOnly) {
  SECURITY_ATTRIBUTES sa{sizeof sa, ProtectedDescriptor(), FALSE};
  // Without the protected descriptor, an admin-only file is refused rather than created with the
  // folder's inherited rights.
  if (adminOnly && !sa.lpSecurityDescriptor) return err::kPermissionDenied;
  // CREATE_NEW with no sharing fails on an existing name; only such collisions are retried, at
  // most 100 times, after which kPathFileAccess is returned. Any other error returns at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = UniqueName(folder, L"~cp");
    h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, adminOnly ? &sa : nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) return err::kOk;
    DWORD e = GetLastError();
    if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) return OpenCode(e);
  }
  return err::kPathFileAccess;
}

bool MoveInto(const std::wstring& from, const std::wstring& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

err::Code WriteAll(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD put = 0;
    // WriteFile may write fewer bytes than asked, so the loop resumes after what was put; 150 KB
    // goes as 64 KB, 64 KB and then 22 KB when each call writes all it is given.
    const DWORD want = bytes.size() > kCopyChunk ? kCopyChunk : static_cast<DWORD>(bytes.size());
    if (!WriteFile(h, bytes.data(), want, &put, nullptr)) return WriteCode(GetLastError());
    bytes.remove_prefix(put);
  }
  return err::kOk;
}

std::wstring FinalPath(HANDLE h) {
  // 32768 characters covers the longest path Windows allows. A result that does not fit, or a
  // failure (n == 0), gives an empty string.
  std::wstring buf(32768, L'\0');
  const DWORD n = GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()),
                                            FILE_NAME_NORMALIZED);
  buf.resize(n < buf.size() ? n : 0);
  return buf;
}

bool LiesBelow(const std::wstring& real, std::wstring folder, bool directly) {
  if (real.empty() || folder.empty()) return false;
  // The separator is appended so that "C:\ab\x" is not taken to lie below "C:\a".
  if (folder.back() != L'\\') folder += L'\\';
  const int n = static_cast<int>(folder.size());
  // The folder prefix is compared ordinally, ignoring case. With `directly`, no backslash may
  // follow the prefix, so "C:\a\b\c" lies below "C:\a" but not directly in it.
  return real.size() > folder.size() &&
         CompareStringOrdinal(real.c_str(), n, folder.c_str(), n, TRUE) == CSTR_EQUAL &&
         (!directly || real.find(L'\\', folder.size()) == std::wstring::npos);
}

// A junction to the object manager's namespace, where a link may name any file, is no folder
// at all; a file reached through one lies elsewhere.
bool IsWhereNamed(HANDLE h, const std::wstring& path) {
  const std::size_t cut = path.find_last_of(L"\\/");
  // A bare name is looked for in the current folder ".".
  const std::wstring folder = cut == std::wstring::npos ? L"." : path.substr(0, cut + 1);
  const std::wstring name = cut == std::wstring::npos ? path : path.substr(cut + 1);
  // The folder is opened without FILE_FLAG_OPEN_REPARSE_POINT, so links in it are followed as they
  // would be when opening the whole path.
  HANDLE d = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (d == INVALID_HANDLE_VALUE) return false;
  const std::wstring where = FinalPath(d);
  CloseHandle(d);
  const std::wstring real = FinalPath(h);
  const std::size_t at = real.size() - name.size();
  // The handle's real path must lie directly in the folder's real path and end, after a backslash,
  // in the same name, ignoring case.
  return LiesBelow(real, where, true) && !name.empty() && real.size() > name.size() &&
         real[at - 1] == L'\\' &&
         CompareStringOrdinal(real.c_str() + at, static_cast<int>(name.size()), name.c_str(),
                              static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace win32

namespace files {

namespace {

// Reads of InFile return at most this much at a time.
constexpr DWORD kReadMax = 1 << 20;

// A file another account owns may be rewritten by it at any time (an owner may always change
// the descriptor), so what setup writes there is not its own.
bool OwnedByAdmin(HANDLE h) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                      nullptr, &sd) != ERROR_SUCCESS)
    return false;
  // The owner SID points into the descriptor, so it is checked before the descriptor is freed; a
  // failed read counts as not an administrator's.
  const bool admin = win32::AdminSid(owner);
  LocalFree(sd);
  return admin;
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
  return win32::OpenForReading(win32::Wide(path), impl_->h);
}

err::Code InFile::Read(char* buf, std::size_t n, std::size_t& got) {
  got = 0;
  if (impl_->h == INVALID_HANDLE_VALUE) return err::kBadFileName;
  // At most kReadMax per call, so `got` may be less than `n`; 0 with kOk means the end of the
  // file.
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

// 0 both for an empty file and for a closed handle or a failed query.
std::uint64_t InFile::Size() const {
  LARGE_INTEGER size{};
  return impl_->h != INVALID_HANDLE_VALUE && GetFileSizeEx(impl_->h, &size)
             ? static_cast<std::uint64_t>(size.QuadPart)
             : 0;
}

err::Code InFile::Close() {
  if (impl_->h == INVALID_HANDLE_VALUE) return err::kOk;
  BOOL ok = CloseHandle(impl_->h);
  // The handle is forgotten even when CloseHandle fails, so a second Close returns kOk.
  impl_->h = INVALID_HANDLE_VALUE;
  return ok ? err::kOk : err::kDeviceIO;
}

bool InFile::IsOpen() const {
  return impl_->h != INVALID_HANDLE_VALUE;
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
  if (win32::HasReservedName(wide)) return err::kPathNotFound;
  // The name itself is opened, never what a link leads to, and emptied only once it is known
  // to be a file of its own.
  const HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE | READ_CONTROL, FILE_SHARE_READ, nullptr,
                               mustBeNew ? CREATE_NEW : OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    // With mustBeNew, an existing file gives kPathFileAccess rather than the general open code.
    return e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS ? err::kPathFileAccess
                                                               : win32::OpenCode(e);
  }
  BY_HANDLE_FILE_INFORMATION info;
  const DWORD notFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
  // A pipe or device, a folder, a reparse point, a file with further hard links, a file reached
  // through a link, or a file another account owns is refused before anything is truncated.
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & notFile) != 0 || info.nNumberOfLinks != 1 ||
      !win32::IsWhereNamed(h, wide) || !OwnedByAdmin(h)) {
    CloseHandle(h);
    return err::kPermissionDenied;
  }
  const LARGE_INTEGER start{};
  // Emptying comes only after every check, by moving to the start and cutting the file there.
  if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN) || !SetEndOfFile(h)) {
    const err::Code code = win32::WriteCode(GetLastError());
    CloseHandle(h);
    return code;
  }
  // The handle is kept only once it has been checked and emptied; every failure closes it.
  impl_->h = h;
  return err::kOk;
}

err::Code OutFile::Write(std::string_view bytes) {
  if (impl_->h == INVALID_HANDLE_VALUE) return err::kBadFileName;
  return win32::WriteAll(impl_->h, bytes);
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

}  // namespace files
