// The file operations of platform/files.h on Win32: copies and whole writes through a
// temporary file beside the target, facts about a path, removal, folders and listings.
#include <windows.h>
// <windows.h> maps CopyFile to CopyFileW, which would rename files::CopyFile.
#undef CopyFile

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/win32/file_handles.h"
#include "platform/win32/replace_at_restart.h"
#include "platform/win32/win32_codes.h"
#include "platform/win32/win32_text.h"

namespace files {

namespace {

using win32::CreateTemp;
using win32::DirectoryPart;
using win32::HasReservedName;
using win32::MoveInto;
using win32::OpenCode;
using win32::WriteCode;

// Streams everything from in to out; 0 or a failure code.
err::Code Pump(HANDLE in, HANDLE out) {
  // A source whose size changes meanwhile fails the copy: what was read would be neither its
  // old nor its new content.
  LARGE_INTEGER expected{};
  // The size is taken before the first read, so growth or shrinking during the copy shows at the
  // end.
  if (!GetFileSizeEx(in, &expected)) return err::kDeviceIO;
  std::vector<char> buf(win32::kCopyChunk);
  for (long long copied = 0;;) {
    DWORD got = 0;
    if (!ReadFile(in, buf.data(), win32::kCopyChunk, &got, nullptr)) return err::kDeviceIO;
    // A source of 100 bytes that grows to 120 meanwhile reads 120, and 120 != 100 gives kDeviceIO.
    if (got == 0) return copied == expected.QuadPart ? err::kOk : err::kDeviceIO;
    copied += got;
    if (err::Code code = win32::WriteAll(out, std::string_view(buf.data(), got))) return code;
  }
}

// `rel` is empty or ends in a backslash; each file is added as its UTF-8 path relative to `root`.
// A folder that cannot be listed adds nothing and reports no error.
void CollectFiles(const std::wstring& root, const std::wstring& rel,
                  std::vector<std::string>& out) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((root + rel + L"*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    // A junction may lead anywhere: it is listed, not entered.
    const DWORD folder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    // Only a folder that is not also a reparse point is entered.
    if ((found.dwFileAttributes & folder) == FILE_ATTRIBUTE_DIRECTORY)
      CollectFiles(root, rel + name + L"\\", out);
    else
      out.push_back(win32::Utf8(rel + name));
  } while (FindNextFileW(h, &found));
  FindClose(h);
}

}  // namespace

std::string DecodeCodePage(std::string_view bytes) {
  // CP_ACP is the system's ANSI code page.
  return win32::Utf8(win32::FromCodePage(bytes, CP_ACP));
}

err::Code CopyFile(const std::string& source, const std::string& target, err::Effect* effect,
                   Access access) {
  // Set first, so every early failure reports the effect as immediate.
  if (effect) *effect = err::Effect::Now;
  const std::wstring src = win32::Wide(source);
  const std::wstring dst = win32::Wide(target);
  if (HasReservedName(dst)) return err::kPathNotFound;
  HANDLE in;
  if (err::Code code = win32::OpenForReading(src, in)) return code;
  // Windows refuses to replace a directory or a read-only file; Wine may not, so ask first.
  const DWORD old = GetFileAttributesW(dst.c_str());
  if (old != INVALID_FILE_ATTRIBUTES &&
      (old & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
    CloseHandle(in);
    return old & FILE_ATTRIBUTE_DIRECTORY ? err::kPathFileAccess : err::kReadOnly;
  }
  std::wstring tmp;
  HANDLE out;
  // The temporary file lies in the target's own folder, so the move into place is a rename within
  // one volume.
  if (err::Code code = CreateTemp(DirectoryPart(dst), tmp, out, access == Access::AdminOnly)) {
    CloseHandle(in);
    return code;
  }
  err::Code code = Pump(in, out);
  FILETIME written;
  if (code == err::kOk && GetFileTime(in, nullptr, nullptr, &written))
    SetFileTime(out, nullptr, nullptr, &written);  // keep the source's date, as Windows does
  CloseHandle(in);
  // The data is flushed before the move, so the target's name never points at content that is not
  // yet on disk.
  if (code == err::kOk && !FlushFileBuffers(out)) code = WriteCode(GetLastError());
  // A failed close changes the result only if nothing failed before it.
  if (!CloseHandle(out) && code == err::kOk) code = err::kDeviceIO;
  if (code == err::kOk && !MoveInto(tmp, dst)) {
    const DWORD e = GetLastError();
    err::Effect done = err::Effect::Now;
    // When the target is in use, ReplaceInUse may defer the replacement and report AtRestart
    // through `done`.
    code = win32::InUse(e, dst) ? win32::ReplaceInUse(tmp, dst, done) : OpenCode(e);
    if (effect) *effect = done;
    // The deferred rename names tmp, so it is not deleted here.
    if (code == err::kOk && done == err::Effect::AtRestart) return code;  // tmp waits there
  }
  // Every other failure removes the temporary file; the target is left as it was.
  if (code != err::kOk) DeleteFileW(tmp.c_str());
  return code;
}

std::string TempFolder() {
  wchar_t buf[MAX_PATH + 2];
  const DWORD n = GetTempPathW(MAX_PATH + 2, buf);
  // GetTempPathW returns the length without the terminator, or the size it needs when the buffer
  // is too small. Only a length that fits is used; anything else gives an empty path.
  std::wstring path(buf, n > 0 && n <= MAX_PATH + 1 ? n : 0);
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return win32::Utf8(path);
}

std::string CurrentFolder() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring path(n, L'\0');
  // The first call gives the size with its terminator and the second the length without it, so the
  // resize drops the terminator.
  path.resize(GetCurrentDirectoryW(n, path.data()));
  return win32::Utf8(path);
}

err::Code SetCurrentFolder(const std::string& path) {
  if (SetCurrentDirectoryW(win32::Wide(path).c_str())) return err::kOk;
  return win32::OpenCode(GetLastError());
}

Facts Examine(const std::string& path) {
  Facts f;
  WIN32_FILE_ATTRIBUTE_DATA data;
  // A path that cannot be examined gives the default Facts, with exists false.
  if (!GetFileAttributesExW(win32::Wide(path).c_str(), GetFileExInfoStandard, &data)) return f;
  f.exists = true;
  f.folder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
  f.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
      data.ftLastWriteTime.dwLowDateTime;
  // FILETIME counts 100 ns ticks: dividing by 10000000 gives seconds, and the subtraction moves
  // them to the Unix epoch.
  f.modified = static_cast<std::int64_t>(ticks / 10000000) - 11644473600LL;  // from 1601
  return f;
}

// Follows the same temporary-file, flush and move path as CopyFile, but a failed move returns its
// error instead of waiting for a restart.
err::Code WriteWhole(const std::string& path, std::string_view bytes, Access access) {
  const std::wstring dst = win32::Wide(path);
  if (HasReservedName(dst)) return err::kPathNotFound;
  std::wstring tmp;
  HANDLE out;
  if (err::Code code = CreateTemp(DirectoryPart(dst), tmp, out, access == Access::AdminOnly))
    return code;
  err::Code code = win32::WriteAll(out, bytes);
  if (code == err::kOk && !FlushFileBuffers(out)) code = WriteCode(GetLastError());
  if (!CloseHandle(out) && code == err::kOk) code = err::kDeviceIO;
  if (code == err::kOk && !MoveInto(tmp, dst)) code = OpenCode(GetLastError());
  if (code != err::kOk) DeleteFileW(tmp.c_str());
  return code;
}

err::Code RemoveFolder(const std::string& path) {
  const std::wstring folder = win32::Wide(path);
  if (RemoveDirectoryW(folder.c_str())) return err::kOk;
  const DWORD e = GetLastError();
  // Any failure other than a missing path, such as a folder that is not empty or access denied,
  // gives kPathFileAccess.
  return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND ? err::kPathNotFound
                                                                : err::kPathFileAccess;
}

std::vector<std::string> FilesBelow(const std::string& folder) {
  std::wstring root = win32::Wide(folder);
  // The separator is appended, so the names returned never start with one.
  if (!root.empty() && root.back() != L'\\') root += L'\\';
  std::vector<std::string> out;
  CollectFiles(root, L"", out);
  // Sorted by the bytes of their UTF-8 form.
  std::sort(out.begin(), out.end());
  return out;
}

err::Code CreateDir(const std::string& path) {
  const std::wstring dir = win32::Wide(path);
  if (HasReservedName(dir)) return err::kPathNotFound;
  if (CreateDirectoryW(dir.c_str(), nullptr)) return err::kOk;
  return win32::CreateDirCode(GetLastError());
}

}  // namespace files
