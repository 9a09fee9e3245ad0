#include "platform/win32/setup_data.h"

#include <windows.h>
// The security functions need the types of windows.h first.
#include <aclapi.h>

#include "platform/win32/admin_only.h"
#include "platform/win32/security_win32.h"
#include "platform/win32/shell_folders.h"

namespace win32 {

namespace {

// Any user may make folders in %ProgramData%: one found there is used only when it is a
// folder only administrators can change, as one setup makes would be.
bool AdminFolder(const std::wstring& path, PSECURITY_DESCRIPTOR descriptor) {
  SECURITY_ATTRIBUTES sa{sizeof sa, descriptor, FALSE};
  if (!sa.lpSecurityDescriptor) return false;
  if (CreateDirectoryW(path.c_str(), &sa)) return true;
  if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
  HANDLE h =
      CreateFileW(path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  rights::Descriptor d;
  const bool ok =
      GetFileInformationByHandle(h, &info) &&
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
          FILE_ATTRIBUTE_DIRECTORY &&
      ReadRights(h, d) && rights::Judge(d, {}, SelfSid()).verdict == rights::Verdict::Usable;
  CloseHandle(h);
  return ok;
}

}  // namespace

std::wstring SetupDataFolder(const wchar_t* sub, bool hidden) {
  // FOLDERID_ProgramData
  static const GUID kProgramData = {
      0x62AB5D82, 0xFDC1, 0x4DC3, {0xA9, 0xDD, 0x07, 0x0D, 0x1D, 0x49, 0x5D, 0x97}};
  const std::wstring base = KnownFolder(kProgramData);
  if (base.empty()) return {};
  const std::wstring own = base + L"\\SetupData";
  const std::wstring folder = own + L"\\" + sub;
  return AdminFolder(own, ProtectedDescriptor()) &&
                 AdminFolder(folder, hidden ? PrivateDescriptor() : ProtectedDescriptor())
             ? folder
             : std::wstring();
}

}  // namespace win32
