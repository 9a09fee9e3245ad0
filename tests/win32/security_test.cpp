// Folders only administrators can change, and what decides whether one setup did not make may
// be trusted. Wine keeps no descriptor on its files, so the descriptor the create call is given
// is checked as data, and the folder it makes as far as Wine reports it.
#include <aclapi.h>
#include <sddl.h>
#include <windows.h>
#undef CopyFile  // a <windows.h> macro, not files::CopyFile

#include "platform/files.h"
#include "platform/win32/admin_only.h"
#include "platform/win32/security_win32.h"
#include "platform/win32/win32_text.h"
#include "tests/win32/scratch.h"

namespace win32test {
namespace {

class Security : public Scratch {};

PSID Known(WELL_KNOWN_SID_TYPE type, BYTE (&buffer)[SECURITY_MAX_SID_SIZE]) {
  DWORD size = sizeof buffer;
  return CreateWellKnownSid(type, nullptr, buffer, &size) ? buffer : nullptr;
}

TEST_F(Security, TheProtectedDescriptorHoldsExactlyItsThreeEntriesAndNothingInherited) {
  PSECURITY_DESCRIPTOR sd = win32::ProtectedDescriptor();
  ASSERT_NE(sd, nullptr);
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  ASSERT_TRUE(GetSecurityDescriptorControl(sd, &control, &revision));
  EXPECT_TRUE(control & SE_DACL_PROTECTED);

  BYTE admins[SECURITY_MAX_SID_SIZE], system[SECURITY_MAX_SID_SIZE], users[SECURITY_MAX_SID_SIZE];
  PSID owner = nullptr;
  BOOL defaulted = FALSE, present = FALSE;
  ASSERT_TRUE(GetSecurityDescriptorOwner(sd, &owner, &defaulted));
  EXPECT_TRUE(EqualSid(owner, Known(WinBuiltinAdministratorsSid, admins)));

  PACL dacl = nullptr;
  ASSERT_TRUE(GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted));
  ASSERT_TRUE(present && dacl);
  ASSERT_EQ(dacl->AceCount, 3);
  struct Entry {
    PSID sid;
    ACCESS_MASK mask;
  };
  const Entry expected[] = {
      {Known(WinLocalSystemSid, system), FILE_ALL_ACCESS},
      {Known(WinBuiltinAdministratorsSid, admins), FILE_ALL_ACCESS},
      {Known(WinBuiltinUsersSid, users), FILE_GENERIC_READ | FILE_GENERIC_EXECUTE},
  };
  for (DWORD i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    void* raw = nullptr;
    ASSERT_TRUE(GetAce(dacl, i, &raw));
    auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(raw);
    EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_EQ(ace->Header.AceFlags, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
    EXPECT_EQ(ace->Mask, expected[i].mask);
    EXPECT_TRUE(EqualSid(&ace->SidStart, expected[i].sid));
  }
}

TEST_F(Security, AProtectedFolderIsCreatedOnceAndTrusted) {
  EXPECT_EQ(files::CreateProtectedDir(dir_ + "Product"), err::kOk);
  EXPECT_EQ(files::CreateProtectedDir(dir_ + "Product"), err::kPathFileAccess);
  EXPECT_EQ(files::CreateProtectedDir(dir_ + "Missing\\Product"), err::kPathNotFound);
  EXPECT_EQ(files::CreateProtectedDir(dir_ + "CON"), err::kPathNotFound);
  const files::Trust t = files::ExamineTrust(dir_ + "Product");
  EXPECT_TRUE(t.exists && t.folder && !t.link);
  EXPECT_TRUE(t.trustedOwner);  // made by this account
  Spit("Product\\record.txt", "x");
  EXPECT_EQ(files::Protect(dir_ + "Product\\record.txt"), err::kOk);
  EXPECT_FALSE(files::ExamineTrust(dir_ + "Nothing").exists);
}

// Whether a descriptor leaves a folder to administrators, read from Windows' own descriptor
// and judged by the function that decides it, for the folder that holds a file and for a
// folder above it.
TEST_F(Security, OnlyFoldersNoOtherAccountMayChangeAreAdminOnly) {
  struct Case {
    const char* what;
    const wchar_t* sddl;
    bool holdingFile;
    bool aboveFile;
  };
  const Case cases[] = {
      {"setup's own protected folder",
       L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)", true, true},
      {"C:\\Windows\\System as Windows sets it",
       L"O:S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
       L"D:P(A;;FA;;;S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464)"
       L"(A;CIIO;GA;;;S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464)"
       L"(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)"
       L"(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;AC)",
       true, true},
      // Users may make folders in the root, not rename or delete what is there.
      {"C:\\ as Windows sets it",
       L"O:SYD:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)(A;;0x4;;;AU)"
       L"(A;OICIIO;SDGXGWGR;;;AU)",
       false, true},
      {"%ProgramData% as Windows sets it",
       L"O:SYD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICIIO;GA;;;CO)(A;OICI;0x1200a9;;;BU)"
       L"(A;CI;0x116;;;BU)",
       false, true},
      {"an admin's folder under C:\\ inheriting Modify for users",
       L"O:BAD:(A;OICIID;FA;;;BA)(A;OICIID;FA;;;SY)(A;OICIID;0x1200a9;;;BU)"
       L"(A;ID;0x1301bf;;;AU)(A;OICIIOID;SDGXGWGR;;;AU)",
       false, false},
      {"a folder users may delete", L"O:BAD:P(A;OICI;FA;;;BA)(A;;SD;;;AU)", false, false},
      {"a folder whose children users may delete", L"O:BAD:P(A;OICI;FA;;;BA)(A;;0x40;;;AU)", false,
       false},
      {"a folder users may give a new descriptor", L"O:BAD:P(A;OICI;FA;;;BA)(A;;WD;;;BU)", false,
       false},
      {"a folder users may add files to", L"O:BAD:P(A;OICI;FA;;;BA)(A;;0x2;;;BU)", false, true},
      {"a folder a user owns", L"O:S-1-5-21-1-2-3-1001D:P(A;OICI;FA;;;BA)", false, false},
      {"Wine's folder of mode 0755",
       L"O:BAD:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;WD)", true, true},
      {"Wine's folder of mode 0777",
       L"O:BAD:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1301ff;;;WD)", false, false},
  };
  rights::Descriptor own;
  ASSERT_TRUE(win32::ToRights(win32::ProtectedDescriptor(), own));
  const auto usable = [](const rights::Descriptor& folder,
                         const std::vector<rights::Descriptor>& parents) {
    return rights::Judge(folder, parents, win32::SelfSid()).verdict == rights::Verdict::Usable;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PSECURITY_DESCRIPTOR sd = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(c.sddl, SDDL_REVISION_1, &sd,
                                                                     nullptr));
    rights::Descriptor d;
    ASSERT_TRUE(win32::ToRights(sd, d));
    EXPECT_EQ(usable(d, {}), c.holdingFile);
    EXPECT_EQ(usable(own, {d}), c.aboveFile);
    LocalFree(sd);
  }
  // No entry list at all lets everyone do all (Wine's SDDL reader has no word for it).
  SECURITY_DESCRIPTOR open;
  BYTE admins[SECURITY_MAX_SID_SIZE];
  ASSERT_TRUE(InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION));
  ASSERT_TRUE(SetSecurityDescriptorOwner(&open, Known(WinBuiltinAdministratorsSid, admins), FALSE));
  ASSERT_TRUE(SetSecurityDescriptorDacl(&open, TRUE, nullptr, FALSE));
  rights::Descriptor d;
  ASSERT_TRUE(win32::ToRights(&open, d));
  EXPECT_FALSE(usable(d, {}));
  EXPECT_FALSE(usable(own, {d}));
  EXPECT_FALSE(win32::ToRights(nullptr, d));
}

// Wine keeps no descriptor, but it makes the file's Unix mode from the one the create call
// gets and reads the descriptor back from that mode: a file made for administrators alone
// reads back with no entry for everyone, one made with the folder's rights with one.
TEST_F(Security, FilesForAdministratorsGetTheirDescriptorInTheCreateCall) {
  auto everyone = [](const std::string& path) {
    PSECURITY_DESCRIPTOR sd = nullptr;
    LPWSTR text = nullptr;
    if (GetNamedSecurityInfoW(win32::Wide(path).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, nullptr, nullptr, &sd) != ERROR_SUCCESS ||
        !ConvertSecurityDescriptorToStringSecurityDescriptorW(
            sd, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
      return std::string("<unreadable>");
    const std::string sddl = win32::Utf8(text);
    LocalFree(text);
    LocalFree(sd);
    return sddl.find(";;;WD)") != std::string::npos ? std::string("yes") : std::string("no");
  };
  Spit("source.exe", "program");
  ASSERT_EQ(files::WriteWhole(dir_ + "record.txt", "record", files::Access::AdminOnly), err::kOk);
  ASSERT_EQ(
      files::CopyFile("source.exe", dir_ + "uninstall.exe", nullptr, files::Access::AdminOnly),
      err::kOk);
  ASSERT_EQ(files::WriteWhole(dir_ + "plain.txt", "plain"), err::kOk);
  ASSERT_EQ(files::CopyFile("source.exe", dir_ + "plain.exe"), err::kOk);
  EXPECT_EQ(everyone(dir_ + "record.txt"), "no");
  EXPECT_EQ(everyone(dir_ + "uninstall.exe"), "no");
  EXPECT_EQ(everyone(dir_ + "plain.txt"), "yes");
  EXPECT_EQ(everyone(dir_ + "plain.exe"), "yes");
  EXPECT_EQ(Slurp("record.txt"), "record");
  EXPECT_EQ(Slurp("uninstall.exe"), "program");
  // Written again, as an uninstall that left files rewrites the record: made anew, for
  // administrators again.
  ASSERT_EQ(files::WriteWhole(dir_ + "plain.txt", "rewritten", files::Access::AdminOnly), err::kOk);
  EXPECT_EQ(everyone(dir_ + "plain.txt"), "no");
  EXPECT_EQ(Slurp("plain.txt"), "rewritten");
}

// A folder setup made, and the system folder as the prefix has it, may be used; while held,
// the folder cannot be renamed, and once released it can.
TEST_F(Security, AHeldFolderIsJudgedAndCannotBeMovedUntilReleased) {
  using Verdict = files::FolderCheck::Verdict;
  ASSERT_EQ(files::CreateProtectedDir(dir_ + "Product"), err::kOk);
  files::HeldFolder held;
  EXPECT_EQ(held.Hold(dir_ + "Product").verdict, Verdict::Usable);
  const std::wstring from = win32::Wide(dir_ + "Product");
  // Renaming or deleting it needs a handle with delete access, which the held one does not
  // share.
  const auto openForDelete = [&] {
    HANDLE h =
        CreateFileW(from.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const DWORD error = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return error;
  };
  const std::wstring to = win32::Wide(dir_ + "Moved");
  EXPECT_EQ(openForDelete(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(MoveFileW(from.c_str(), to.c_str()));
  EXPECT_FALSE(RemoveDirectoryW(from.c_str()));
  held.Release();
  EXPECT_EQ(openForDelete(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(MoveFileW(from.c_str(), to.c_str()));

  EXPECT_EQ(held.Hold(dir_ + "Nothing").verdict, Verdict::Missing);
  Spit("file.txt", "x");
  EXPECT_EQ(held.Hold(dir_ + "file.txt").verdict, Verdict::NotFolder);
  EXPECT_EQ(held.Hold("\\\\server\\share\\dir").verdict, Verdict::Network);
  wchar_t windows[MAX_PATH];
  ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
  EXPECT_EQ(held.Hold(win32::Utf8(windows) + "\\System").verdict, Verdict::Usable);
}

// Removal bounded to a folder: inside it a file goes through its own handle; a folder link on
// the way out of it is never followed, and a file nobody may delete is refused, not
// scheduled for the restart.
TEST_F(Security, RemovalWithinAFolderNeverLeavesIt) {
  CreateDirectoryW(win32::Wide(dir_ + "Product").c_str(), nullptr);
  CreateDirectoryW(win32::Wide(dir_ + "Victim").c_str(), nullptr);
  Spit("Product\\app.exe", "app");
  Spit("Victim\\victim.txt", "victim");
  const std::string bound = dir_ + "Product";
  EXPECT_EQ(files::RemoveWithin(dir_ + "Product\\app.exe", bound), err::kOk);
  EXPECT_FALSE(files::ExamineTrust(dir_ + "Product\\app.exe").exists);
  EXPECT_EQ(files::RemoveWithin(dir_ + "Product\\app.exe", bound), err::kFileNotFound);
  EXPECT_EQ(files::RemoveWithin(dir_ + "Victim\\victim.txt", bound), err::kPermissionDenied);
  EXPECT_EQ(files::RemoveWithin(dir_ + "Product\\..\\Victim\\victim.txt", bound),
            err::kPermissionDenied);
  // Wine makes the link but reports no reparse point for it; whatever it reports, nothing
  // is removed through it.
  ASSERT_TRUE(CreateSymbolicLinkW(win32::Wide(dir_ + "Product\\outside").c_str(),
                                  win32::Wide(dir_ + "Victim").c_str(),
                                  SYMBOLIC_LINK_FLAG_DIRECTORY));
  EXPECT_NE(files::RemoveWithin(dir_ + "Product\\outside\\victim.txt", bound), err::kOk);
  EXPECT_EQ(Slurp("Victim\\victim.txt"), "victim");
}

}  // namespace
}  // namespace win32test
