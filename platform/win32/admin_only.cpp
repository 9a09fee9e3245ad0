#include "platform/win32/admin_only.h"

#include <aclapi.h>
#include <sddl.h>

namespace win32 {

namespace {

// What lets an account other than an administrator move a path elsewhere: delete or rename
// it or its children, take or rewrite its descriptor.
constexpr ACCESS_MASK kRedirects =
    DELETE | WRITE_DAC | WRITE_OWNER | FILE_DELETE_CHILD | GENERIC_ALL | MAXIMUM_ALLOWED;
// In the folder that holds the file: putting anything in it too.
constexpr ACCESS_MASK kChanges =
    kRedirects | FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_WRITE_EA | GENERIC_WRITE;

bool IsTrustedInstaller(PSID sid) {
  PSID installer = nullptr;
  if (!ConvertStringSidToSidW(L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",
                              &installer))
    return false;
  const bool same = EqualSid(sid, installer);
  LocalFree(installer);
  return same;
}

bool IsThisAccount(PSID sid) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  alignas(TOKEN_USER) unsigned char buffer[256];
  DWORD size = 0;
  const bool got = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
  CloseHandle(token);
  return got && EqualSid(sid, reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
}

}  // namespace

bool AdminSid(PSID sid) {
  if (!sid || !IsValidSid(sid)) return false;
  for (WELL_KNOWN_SID_TYPE known : {WinBuiltinAdministratorsSid, WinLocalSystemSid}) {
    if (IsWellKnownSid(sid, known)) return true;
  }
  return IsTrustedInstaller(sid) || IsThisAccount(sid);
}

bool AdminOnly(PSECURITY_DESCRIPTOR sd, bool holdsFile) {
  PSID owner = nullptr;
  PACL dacl = nullptr;
  BOOL defaulted = FALSE, present = FALSE;
  if (!sd || !GetSecurityDescriptorOwner(sd, &owner, &defaulted) || !AdminSid(owner) ||
      !GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted) || !present || !dacl)
    return false;
  const ACCESS_MASK refused = holdsFile ? kChanges : kRedirects;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* raw = nullptr;
    if (!GetAce(dacl, i, &raw)) return false;
    const auto* header = static_cast<const ACE_HEADER*>(raw);
    if (header->AceType == ACCESS_DENIED_ACE_TYPE) continue;
    // An entry only for what is created inside does not reach this object.
    if (header->AceFlags & INHERIT_ONLY_ACE) continue;
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) return false;  // not understood: refused
    const auto* ace = static_cast<const ACCESS_ALLOWED_ACE*>(raw);
    if ((ace->Mask & refused) && !AdminSid(const_cast<DWORD*>(&ace->SidStart))) return false;
  }
  return true;
}

bool AdminOnlyFolders(const std::wstring& real) {
  // "\\?\C:\a\b": the volume's root ends the walk; "\\?\UNC\..." is never only ours.
  const std::wstring prefix = L"\\\\?\\";
  if (real.compare(0, prefix.size(), prefix) != 0 || real.size() < prefix.size() + 3 ||
      real[prefix.size() + 1] != L':')
    return false;
  std::wstring folder = real;
  while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  for (bool first = true;; first = false) {
    const bool root = folder.size() == prefix.size() + 2;  // "\\?\C:"
    HANDLE h =
        CreateFileW(root ? (folder + L"\\").c_str() : folder.c_str(), READ_CONTROL,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    PSECURITY_DESCRIPTOR sd = nullptr;
    const bool read =
        GetFileInformationByHandle(h, &info) &&
        !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                        nullptr, nullptr, nullptr, nullptr, &sd) == ERROR_SUCCESS;
    CloseHandle(h);
    const bool ok = read && AdminOnly(sd, first);
    if (sd) LocalFree(sd);
    if (!ok) return false;
    if (root) return true;
    folder.resize(folder.find_last_of(L'\\'));
  }
}

}  // namespace win32
