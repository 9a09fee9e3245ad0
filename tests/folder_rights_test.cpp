// Which folders an elevated setup may use, judged from descriptors written as SDDL: the
// folder's own and its parents', nearest first.
#include "platform/folder_rights.h"

#include <gtest/gtest.h>

#include "tests/sddl.h"

namespace testing_support {
namespace {

using rights::Verdict;

// C:\ as Windows sets it up: users may make folders in it, and modify what they make there.
const char* const kDriveRoot =
    "O:SYD:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)(A;;0x4;;;AU)"
    "(A;OICIIO;SDGXGWGR;;;AU)";
// C:\Windows and the system folder in it: TrustedInstaller's, SYSTEM and Administrators
// modify (full for what they create), Users and app packages read and execute, the creator
// of an item full control over it.
const char* const kWindows =
    "O:S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464D:PAI"
    "(A;;FA;;;S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464)"
    "(A;CIIO;GA;;;S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464)"
    "(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)"
    "(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;AC)"
    "(A;OICIIO;GXGR;;;AC)";
// A folder an administrator made under C:\: it inherits the root's entries.
const char* const kAdminMadeUnderRoot =
    "O:BAG:SYD:(A;OICIID;0x1301bf;;;AU)(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)";
const char* const kAdminsOnly = "O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";
// As Wine reads Unix mode bits 0777 and 0755 of a folder of this account.
const char* const kSelf = "S-1-5-21-0-0-0-1000";
const char* const kWine777 =
    "O:S-1-5-21-0-0-0-1000D:(A;OICI;FA;;;SY)(A;OICI;FA;;;S-1-5-21-0-0-0-1000)"
    "(A;OICI;0x1301ff;;;WD)";
const char* const kWine755 =
    "O:S-1-5-21-0-0-0-1000D:(A;OICI;FA;;;SY)(A;OICI;FA;;;S-1-5-21-0-0-0-1000)"
    "(A;OICI;0x1200a9;;;WD)";

TEST(FolderRights, EachFolderIsJudgedByWhoMayChangeItOrWhatHoldsIt) {
  struct Case {
    const char* what;
    std::string folder;
    std::vector<std::string> parents;
    Verdict verdict;
    std::size_t parent = 0;
  };
  const Case cases[] = {
      // Refused.
      {"made by an administrator under C:\\, inheriting Authenticated Users: Modify",
       kAdminMadeUnderRoot,
       {kDriveRoot},
       Verdict::OthersMayChange},
      {"a parent Authenticated Users may delete",
       kAdminsOnly,
       {"O:BAD:(A;;SD;;;AU)(A;OICI;FA;;;BA)", kDriveRoot},
       Verdict::ParentChangeable,
       0},
      {"owned by a user",
       "O:S-1-5-21-1-2-3-1001D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)",
       {kDriveRoot},
       Verdict::OwnerUntrusted},
      {"a parent owned by a user",
       kAdminsOnly,
       {"O:S-1-5-21-1-2-3-1001D:P(A;OICI;FA;;;BA)", kDriveRoot},
       Verdict::ParentChangeable,
       0},
      {"users may delete what is in the parent's parent",
       kAdminsOnly,
       {kAdminsOnly, "O:BAD:P(A;;0x40;;;BU)(A;OICI;FA;;;BA)"},
       Verdict::ParentChangeable,
       1},
      {"users may rewrite the parent's descriptor",
       kAdminsOnly,
       {"O:BAD:P(A;;WD;;;BU)(A;OICI;FA;;;BA)"},
       Verdict::ParentChangeable,
       0},
      {"users get Modify on whatever is created in it",
       "O:BAD:P(A;OICI;FA;;;BA)(A;OICIIO;0x1301bf;;;AU)",
       {kDriveRoot},
       Verdict::OthersMayChange},
      {"users get generic write on files created in it",
       "O:BAD:P(A;OICI;FA;;;BA)(A;OIIO;GW;;;BU)",
       {kDriveRoot},
       Verdict::OthersMayChange},
      {"users may add files, nothing else",
       "O:BAD:P(A;OICI;FA;;;BA)(A;;0x2;;;BU)",
       {kDriveRoot},
       Verdict::OthersMayChange},
      {"users may change its descriptor",
       "O:BAD:P(A;OICI;FA;;;BA)(A;;WD;;;BU)",
       {kDriveRoot},
       Verdict::OthersMayChange},
      {"no list of entries at all",
       "O:BAD:NO_ACCESS_CONTROL",
       {kDriveRoot},
       Verdict::OthersMayChange},
      {"Wine's folder of mode 0777", kWine777, {kWine755}, Verdict::OthersMayChange},
      {"Wine's parent of mode 0777", kWine755, {kWine777, kWine755}, Verdict::ParentChangeable, 0},
      // Accepted.
      {"a protected folder only administrators may change",
       kAdminsOnly,
       {kDriveRoot},
       Verdict::Usable},
      {"the folder setup creates", rights::kProtectedFolderSddl, {kDriveRoot}, Verdict::Usable},
      {"C:\\Windows\\System", kWindows, {kWindows, kDriveRoot}, Verdict::Usable},
      {"a deny entry grants nothing",
       "O:BAD:P(D;OICI;FA;;;AU)(A;OICI;FA;;;BA)",
       {kDriveRoot},
       Verdict::Usable},
      {"the creator of an item owns only that item",
       "O:BAD:P(A;OICI;FA;;;BA)(A;OICIIO;GA;;;CO)(A;OICI;0x1200a9;;;BU)",
       {kDriveRoot},
       Verdict::Usable},
      {"Wine's folders of mode 0755, this account's",
       kWine755,
       {kWine755, kWine755},
       Verdict::Usable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<rights::Descriptor> parents;
    for (const std::string& p : c.parents) parents.push_back(ParseSddl(p));
    const rights::Judgement j = rights::Judge(ParseSddl(c.folder), parents, kSelf);
    EXPECT_EQ(j.verdict, c.verdict);
    if (c.verdict == Verdict::ParentChangeable) {
      EXPECT_EQ(j.parent, c.parent);
    }
  }
}

// The parser reads what the table says, so a case cannot pass on a misread string.
TEST(FolderRights, TheSddlOfTheTablesIsReadAsWindowsReadsIt) {
  const rights::Descriptor d = ParseSddl(kAdminMadeUnderRoot);
  EXPECT_EQ(d.owner, rights::kAdministrators);
  ASSERT_EQ(d.dacl.size(), 3u);
  EXPECT_TRUE(d.dacl[0].allow);
  EXPECT_EQ(d.dacl[0].flags,
            rights::kObjectInherit | rights::kContainerInherit | rights::kInherited);
  EXPECT_EQ(d.dacl[0].mask, 0x1301bfu);
  EXPECT_EQ(d.dacl[0].sid, "S-1-5-11");
  const rights::Descriptor w = ParseSddl(kWindows);
  EXPECT_EQ(w.owner, rights::kTrustedInstaller);
  ASSERT_EQ(w.dacl.size(), 11u);
  EXPECT_EQ(w.dacl[8].sid, rights::kCreatorOwner);
  EXPECT_EQ(w.dacl[8].flags,
            rights::kObjectInherit | rights::kContainerInherit | rights::kInheritOnly);
  EXPECT_EQ(ParseSddl(kDriveRoot).dacl[4].mask, 0x10000u | 0x20000000u | 0x40000000u | 0x80000000u);
  EXPECT_THROW(ParseSddl("O:BAD:(A;;FA;;;XX)"), std::invalid_argument);
}

}  // namespace
}  // namespace testing_support
