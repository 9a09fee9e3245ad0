#include "platform/win32/replace_at_restart.h"

#include "platform/files.h"
#include "platform/win32/file_handles.h"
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
  if (!MoveFileExW(tmp.c_str(), dst.c_str(),
                   MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING))
    return err::kFileInUse;
  std::wstring aside;
  if (MoveAside(dst, aside)) {
    if (MoveInto(tmp, dst)) {
      MoveFileExW(aside.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);  // unmapped by then
      return err::kOk;
    }
    // The old file goes back; the pending rename still brings the new one at restart.
    MoveFileExW(aside.c_str(), dst.c_str(), MOVEFILE_WRITE_THROUGH);
  }
  effect = err::Effect::AtRestart;
  return err::kOk;
}

err::Code RemoveAtRestart(const std::wstring& file, err::Effect* effect) {
  if (!MoveFileExW(file.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return err::kFileInUse;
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

// Windows lets a running program's file be renamed, not deleted: it moves to the temporary
// folder, to be deleted at the next restart, and its own folder can go at once.
err::Code RemoveRunningProgram(const std::string& path, err::Effect* effect) {
  if (effect) *effect = err::Effect::Now;
  const std::wstring file = win32::Wide(path);
  std::wstring temp = win32::Wide(TempFolder());
  const std::wstring aside = win32::UniqueName(temp + L"\\", L"~uninst");
  if (MoveFileExW(file.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH) &&
      MoveFileExW(aside.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT))
    return err::kOk;
  return win32::RemoveAtRestart(file, effect);
}

}  // namespace files
