#include "platform/win32/replace_at_restart.h"

#include "platform/files.h"
#include "platform/win32/admin_only.h"
#include "platform/win32/file_handles.h"
#include "platform/win32/setup_data.h"
#include "platform/win32/win32_codes.h"
#include "platform/win32/win32_text.h"

namespace win32 {

namespace {

// Renames the target to a fresh name in its folder; Windows allows that for a loaded DLL.
bool MoveAside(const std::wstring& target, std::wstring& aside) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    aside = UniqueName(DirectoryPart(target), L"~old");
    if (MoveFileExW(target.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD e = GetLastError();
    if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

// Where the folder of `path` really is, when it and every folder above it are only
// administrators' to change; empty otherwise. Windows acts on a pending rename or deletion at
// restart by path, following whatever links lie on the way by then, so only such a path
// still names the same file at that moment.
std::wstring AdminOnlyFolderOf(const std::wstring& path) {
  HANDLE d = CreateFileW(DirectoryPart(path).c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (d == INVALID_HANDLE_VALUE) return {};
  const std::wstring real = FinalPath(d);
  CloseHandle(d);
  return AdminOnlyFolders(real) ? real : std::wstring();
}

std::wstring NamePart(const std::wstring& path) {
  return path.substr(DirectoryPart(path).size());
}

constexpr int kInUseRetries = 8;
constexpr DWORD kInUseRetryMs = 250;  // about two seconds in all

}  // namespace

bool InUse(DWORD e, const std::wstring& target) {
  if (e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION || e == ERROR_USER_MAPPED_FILE)
    return true;
  const DWORD a = GetFileAttributesW(target.c_str());
  return e == ERROR_ACCESS_DENIED && a != INVALID_FILE_ATTRIBUTES &&
         !(a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

err::Code ReplaceInUse(const std::wstring& tmp, const std::wstring& dst, err::Effect& effect) {
  effect = err::Effect::Now;
  for (int i = 0; i < kInUseRetries; ++i) {
    Sleep(kInUseRetryMs);
    if (MoveInto(tmp, dst)) return err::kOk;
    const DWORD e = GetLastError();
    if (!InUse(e, dst)) return OpenCode(e);
  }
  // From here on a restart finishes the job whatever happens next, even power lost while
  // the old file is aside. Once the new file is in place this rename names no file and
  // Windows skips it.
  const std::wstring real = AdminOnlyFolderOf(dst);
  if (real.empty()) return err::kFileInUse;
  if (!MoveFileExW((real + L"\\" + NamePart(tmp)).c_str(), (real + L"\\" + NamePart(dst)).c_str(),
                   MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING))
    return err::kFileInUse;
  std::wstring aside;
  if (MoveAside(dst, aside)) {
    if (MoveInto(tmp, dst)) {
      // unmapped by then
      MoveFileExW((real + L"\\" + NamePart(aside)).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
      return err::kOk;
    }
    // The old file goes back; the pending rename still brings the new one at restart.
    MoveFileExW(aside.c_str(), dst.c_str(), MOVEFILE_WRITE_THROUGH);
  }
  effect = err::Effect::AtRestart;
  return err::kOk;
}

err::Code RemoveAtRestart(const std::wstring& file, err::Effect* effect) {
  const std::wstring real = AdminOnlyFolderOf(file);
  if (real.empty()) return err::kPermissionDenied;
  if (!MoveFileExW((real + L"\\" + NamePart(file)).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
    return err::kFileInUse;
  if (effect) *effect = err::Effect::AtRestart;
  return err::kOk;
}

}  // namespace win32

namespace files {

err::Code RemoveFile(const std::string& path, err::Effect* effect) {
  if (effect) *effect = err::Effect::Now;
  const std::wstring file = win32::Wide(path);
  if (win32::HasReservedName(file)) return err::kPathNotFound;
  if (DeleteFileW(file.c_str())) return err::kOk;
  const DWORD e = GetLastError();
  if (!win32::InUse(e, file)) return win32::OpenCode(e);
  return win32::RemoveAtRestart(file, effect);
}

// Windows lets a running program's file be renamed, not deleted: it moves into setup's own
// folder, to be deleted at the next restart, and its own folder can go at once. Not into the
// temporary folder: under SYSTEM that is C:\Windows\Temp, where any user may make files.
err::Code RemoveRunningProgram(const std::string& path, err::Effect* effect) {
  if (effect) *effect = err::Effect::Now;
  const std::wstring file = win32::Wide(path);
  const std::wstring folder = win32::SetupDataFolder(L"removed");
  if (!folder.empty()) {
    const std::wstring aside = win32::UniqueName(folder + L"\\", L"~uninst");
    if (MoveFileExW(file.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) {
      err::Effect done = err::Effect::Now;
      if (win32::RemoveAtRestart(aside, &done) == err::kOk) return err::kOk;
      MoveFileExW(aside.c_str(), file.c_str(), MOVEFILE_WRITE_THROUGH);  // back where it was
    }
  }
  return win32::RemoveAtRestart(file, effect);
}

}  // namespace files
