// Folders only administrators can change, and what decides whether one setup did not make may
// be trusted. Wine keeps no descriptor on its files, so the descriptor the create call is given
// is checked as data, and the folder it makes as far as Wine reports it.
#include <aclapi.h>
#include <sddl.h>
#include <windows.h>

#include "platform/files.h"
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
