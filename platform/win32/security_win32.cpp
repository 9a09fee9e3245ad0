// Folders and files only administrators can change, and whether a folder setup did not make
// may be trusted.
#include "platform/win32/security_win32.h"

#include <aclapi.h>
#include <sddl.h>

#include "platform/files.h"
#include "platform/folder_rights.h"
#include "platform/win32/admin_only.h"
#include "platform/win32/file_handles.h"
#include "platform/win32/win32_codes.h"
#include "platform/win32/win32_text.h"

namespace win32 {

namespace {

// Owner Administrators, with a protected DACL granting full control only to SYSTEM and
// Administrators, inherited by files and subfolders; no entry exists for anyone else, so others
// get no access at all.
constexpr const wchar_t* kPrivateSddl = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

// A conversion failure gives null, and since callers cache the result in a static, it stays null
// for the rest of the process.
PSECURITY_DESCRIPTOR Built(const wchar_t* sddl) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd, nullptr))
    return nullptr;
  return sd;  // kept for the life of the process
}

}  // namespace

PSECURITY_DESCRIPTOR ProtectedDescriptor() {
  // Initialized once, on the first call, even when several threads call at the same time.
  static PSECURITY_DESCRIPTOR descriptor = Built(Wide(rights::kProtectedFolderSddl).c_str());
  return descriptor;
}

PSECURITY_DESCRIPTOR PrivateDescriptor() {
  static PSECURITY_DESCRIPTOR descriptor = Built(kPrivateSddl);
  return descriptor;
}

}  // namespace win32

namespace files {

err::Code CreateProtectedDir(const std::string& path) {
  const std::wstring dir = win32::Wide(path);
  if (win32::HasReservedName(dir)) return err::kPathNotFound;
  // The descriptor is applied at creation, so the folder never exists with inherited rights.
  SECURITY_ATTRIBUTES sa{sizeof sa, win32::ProtectedDescriptor(), FALSE};
  if (!sa.lpSecurityDescriptor) return err::kPermissionDenied;
  if (CreateDirectoryW(dir.c_str(), &sa)) return err::kOk;
  return win32::CreateDirCode(GetLastError());
}

err::Code Protect(const std::string& path) {
  PSECURITY_DESCRIPTOR sd = win32::ProtectedDescriptor();
  PSID owner = nullptr;
  PACL dacl = nullptr;
  BOOL defaulted = FALSE, present = FALSE;
  // Owner and DACL point into the cached descriptor, which is never freed, so they stay valid.
  if (!sd || !GetSecurityDescriptorOwner(sd, &owner, &defaulted) ||
      !GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted))
    return err::kPermissionDenied;
  const std::wstring wide = win32::Wide(path);
  if (win32::HasReservedName(wide)) return err::kPathNotFound;
  // The path is opened as itself and changed through that handle, once its real place is the
  // one named: a path that leads elsewhere meanwhile changes nothing there.
  HANDLE h =
      CreateFileW(wide.c_str(), READ_CONTROL | WRITE_DAC | WRITE_OWNER | FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return win32::OpenCode(GetLastError());
  BY_HANDLE_FILE_INFORMATION info{};
  // Starts as access denied, so a link, or a path whose real place is not the one named, changes
  // nothing and reports that error.
  DWORD error = ERROR_ACCESS_DENIED;
  if (GetFileInformationByHandle(h, &info) &&
      !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && win32::IsWhereNamed(h, wide))
    error = SetSecurityInfo(h, SE_FILE_OBJECT,
                            OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
                                PROTECTED_DACL_SECURITY_INFORMATION,
                            owner, nullptr, dacl, nullptr);
  CloseHandle(h);
  return error == ERROR_SUCCESS ? err::kOk : win32::OpenCode(error);
}

Trust ExamineTrust(const std::string& path) {
  Trust t;
  const std::wstring wide = win32::Wide(path);
  // Read by path, so a link's own attributes are reported, not its target's.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return t;
  t.exists = true;
  t.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  t.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  // Opened as the path itself, never what a link leads to.
  HANDLE h = CreateFileW(
      wide.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  // When the handle cannot be opened, the owner stays at Trust's default while exists, folder and
  // link are already set.
  if (h == INVALID_HANDLE_VALUE) return t;
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                      nullptr, &sd) == ERROR_SUCCESS) {
    // owner points into sd, so it is checked before sd is freed.
    t.trustedOwner = owner && win32::AdminSid(owner);
    LocalFree(sd);
  }
  CloseHandle(h);
  return t;
}

}  // namespace files
