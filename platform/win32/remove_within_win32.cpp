// Bounded removal on Windows: the path is opened as itself (a link is never followed), its
// real place is checked against the real place of the bound, and it is deleted through the
// same handle, so nothing can be swapped in between.
#include <windows.h>

#include "platform/files.h"
#include "platform/win32/file_handles.h"
#include "platform/win32/replace_at_restart.h"
#include "platform/win32/win32_codes.h"
#include "platform/win32/win32_text.h"

namespace files {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kAsItself = FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE h_;
};

// Where the bound really is; empty when it is a link itself or cannot be opened.
std::wstring RealBound(const std::string& bound) {
  Handle h(CreateFileW(win32::Wide(bound).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                       OPEN_EXISTING, kAsItself, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!h.valid() || !GetFileInformationByHandle(h.get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return {};
  return win32::FinalPath(h.get());
}

bool Below(HANDLE h, const std::wstring& realBound) {
  return win32::LiesBelow(win32::FinalPath(h), realBound, false);
}

}  // namespace

err::Code RemoveWithin(const std::string& path, const std::string& bound, err::Effect* effect) {
  if (effect) *effect = err::Effect::Now;
  const std::wstring wide = win32::Wide(path);
  if (win32::HasReservedName(wide)) return err::kPathNotFound;
  const std::wstring realBound = RealBound(bound);
  Handle h(CreateFileW(wide.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                       OPEN_EXISTING, kAsItself, nullptr));
  if (!h.valid()) {
    const DWORD e = GetLastError();
    if (e == ERROR_ACCESS_DENIED) return err::kPermissionDenied;  // no right: not "in use"
    if (e != ERROR_SHARING_VIOLATION) return win32::OpenCode(e);
    // Held open without delete sharing: checked through a handle that needs no sharing, then
    // deleted when Windows restarts.
    Handle look(CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                            kAsItself, nullptr));
    if (!look.valid() || !Below(look.get(), realBound)) return err::kPermissionDenied;
    return win32::RemoveAtRestart(wide, effect);
  }
  if (!Below(h.get(), realBound)) return err::kPermissionDenied;
  FILE_DISPOSITION_INFO dispose{TRUE};
  if (SetFileInformationByHandle(h.get(), FileDispositionInfo, &dispose, sizeof dispose))
    return err::kOk;
  const DWORD e = GetLastError();
  BY_HANDLE_FILE_INFORMATION info{};
  GetFileInformationByHandle(h.get(), &info);
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return err::kPathFileAccess;  // not empty
  if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) return err::kReadOnly;
  // The right to delete was granted, so a refusal now means a program holds it (a loaded
  // image, or a mapped file).
  if (e != ERROR_ACCESS_DENIED && e != ERROR_SHARING_VIOLATION && e != ERROR_USER_MAPPED_FILE)
    return win32::OpenCode(e);
  return win32::RemoveAtRestart(wide, effect);
}

}  // namespace files
