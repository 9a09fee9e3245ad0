/*
 * Reads the owner and DACL of Win32 security descriptors into the portable rights::Descriptor
 * form, and decides whether a folder and every folder above it are only administrators' to change.
 * AdminOnlyFolders walks from the folder up to its volume's root, opening each level as itself and
 * refusing any level that is a reparse point. It collects one descriptor per level and hands the
 * folder's descriptor, its ancestors nearest first, and the running account's SID to
 * rights::Judge. AdminSid and SelfSid compare accounts by their "S-1-..." text.
 */
#include "platform/win32/admin_only.h"

#include <aclapi.h>
#include <sddl.h>

#include "platform/win32/win32_text.h"

namespace win32 {

namespace {

// Empty for a null SID or a failed conversion; the text ConvertSidToStringSidW allocates is
// released with LocalFree.
std::string SidText(PSID sid) {
  LPWSTR text = nullptr;
  if (!sid || !ConvertSidToStringSidW(sid, &text)) return {};
  std::string s = Utf8(text);
  LocalFree(text);
  return s;
}

// A folder of a final path opened as itself, never what a link there leads to.
HANDLE OpenFolder(const std::wstring& path) {
  return CreateFileW(path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

std::string SelfSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  // The TOKEN_USER and its SID must fit in 256 bytes; if they do not, GetTokenInformation fails
  // and the result is empty.
  alignas(TOKEN_USER) unsigned char buffer[256];
  DWORD size = 0;
  const bool got = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
  CloseHandle(token);
  return got ? SidText(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid) : std::string();
}

bool AdminSid(PSID sid) {
  if (!sid || !IsValidSid(sid)) return false;
  const std::string text = SidText(sid);
  // SelfSid reopens the process token on each call.
  return text == rights::kSystem || text == rights::kAdministrators ||
         text == rights::kTrustedInstaller || text == SelfSid();
}

bool ToRights(PSECURITY_DESCRIPTOR sd, rights::Descriptor& d) {
  PSID owner = nullptr;
  PACL dacl = nullptr;
  BOOL defaulted = FALSE, present = FALSE;
  if (!sd || !GetSecurityDescriptorOwner(sd, &owner, &defaulted) ||
      !GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted))
    return false;
  d.owner = SidText(owner);
  // A missing DACL and a present but null DACL both count as a null DACL.
  d.nullDacl = !present || dacl == nullptr;
  d.dacl.clear();
  for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
    void* raw = nullptr;
    if (!GetAce(dacl, i, &raw)) continue;
    const auto* ace = static_cast<const ACCESS_ALLOWED_ACE*>(raw);  // the mask follows the header
    rights::Entry e;
    e.flags = ace->Header.AceFlags;
    e.mask = ace->Mask;
    switch (ace->Header.AceType) {
      case ACCESS_ALLOWED_ACE_TYPE:
      case ACCESS_ALLOWED_CALLBACK_ACE_TYPE:
        e.sid = SidText(const_cast<DWORD*>(&ace->SidStart));
        break;
      case ACCESS_DENIED_ACE_TYPE:
      case ACCESS_DENIED_CALLBACK_ACE_TYPE:
        e.allow = false;
        break;
      default:
        e.sid = "unknown";
    }
    d.dacl.push_back(std::move(e));
  }
  // False when the owner SID could not be turned into text, even if entries were read.
  return !d.owner.empty();
}

bool ReadRights(HANDLE h, rights::Descriptor& d) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                      nullptr, nullptr, nullptr, nullptr, &sd) != ERROR_SUCCESS)
    return false;
  const bool read = ToRights(sd, d);
  // GetSecurityInfo allocates the descriptor; it is freed after conversion whether or not that
  // succeeded.
  LocalFree(sd);
  return read;
}

bool AdminOnlyFolders(const std::wstring& real) {
  // "\\?\C:\a\b": the volume's root ends the walk; "\\?\UNC\..." is never only ours.
  const std::wstring prefix = L"\\\\?\\";
  // Needs the "\\?\" prefix, at least three more characters and a colon after the drive letter, so
  // "\\?\C:" (six characters) passes.
  if (real.compare(0, prefix.size(), prefix) != 0 || real.size() < prefix.size() + 3 ||
      real[prefix.size() + 1] != L':')
    return false;
  std::wstring folder = real;
  while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  std::vector<rights::Descriptor> chain;  // the folder, then each folder above it
  for (;;) {
    // The root is opened as "\\?\C:\", with its backslash.
    const bool root = folder.size() == prefix.size() + 2;  // "\\?\C:"
    HANDLE h = OpenFolder(root ? folder + L"\\" : folder);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    rights::Descriptor d;
    const bool read = GetFileInformationByHandle(h, &info) &&
                      !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && ReadRights(h, d);
    CloseHandle(h);
    if (!read) return false;
    chain.push_back(std::move(d));
    if (root) break;
    // Drops the last component: "\\?\C:\a\b" becomes "\\?\C:\a" and then "\\?\C:", which is the
    // root.
    folder.resize(folder.find_last_of(L'\\'));
  }
  // The first entry is the folder itself; what remains are its ancestors, nearest first, up to the
  // root.
  const rights::Descriptor first = std::move(chain.front());
  chain.erase(chain.begin());
  return rights::Judge(first, chain, SelfSid()).verdict == rights::Verdict::Usable;
}

}  // namespace win32
