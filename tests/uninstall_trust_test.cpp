// Forged install records: the installation folder is a standard user's to write, so whatever
// its record says, the uninstaller removes only what setup places, where setup places it,
// and only when the record is the one whose seal the product's entry holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/files.h"
#include "platform/registry.h"
#include "platform/scripted/scripted.h"
#include "tests/uninstall_fixture.h"
#include "uninstall/record.h"

namespace testing_support {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using uninstall::InstallRecord;

constexpr const char* kOutside = "C:\\Data\\victim.dll";
constexpr const char* kInside = "C:\\Vellmar2\\victim.dll";
constexpr const char* kNul = "<NUL>";  // written as the record's escape for NUL, "%00"

class ForgedRecord : public Uninstall {
 protected:
  // A record that passes its check line: the text as written, "<NUL>" made "%00", the check
  // line computed again as anyone can.
  static std::string WithCheck(std::string text) {
    for (std::size_t at; (at = text.find(kNul)) != std::string::npos;)
      text.replace(at, std::string(kNul).size(), "%00");
    const std::string body = text.substr(0, text.rfind("check\t"));
    char sum[16];
    std::snprintf(sum, sizeof sum, "%08x", uninstall::Crc32(body));
    return body + "check\t" + sum + "\r\n";
  }
  InstallRecord::ProductFile ProductFile(const std::string& rel, const std::string& victim) {
    const files::Facts f = files::Examine(victim);
    return {rel, f.size, "utc:" + std::to_string(f.modified)};
  }
  InstallRecord::SystemFile SystemFile(const std::string& path, const std::string& victim) {
    const std::string bytes = Slurp(OnC(victim));
    return {path, false, false, true, bytes.size(), uninstall::Crc32(bytes)};
  }
  InstallRecord::Shortcut Shortcut(const std::string& path, const std::string& victim) {
    const std::string bytes = Slurp(OnC(victim));
    return {path, bytes.size(), uninstall::Crc32(bytes)};
  }
};

TEST_F(ForgedRecord, IsRefusedWholeAndNothingIsRemoved) {
  ASSERT_EQ(Install(), 0);
  fs::create_directories(OnC("C:\\Data"));
  Spit(OnC(kOutside), "someone else's");
  Spit(OnC(kInside), "someone else's too");
  // Another product, installed elsewhere, with its own entry.
  ASSERT_EQ(registry::WriteUninstallEntry("Other Product", {{"InstallLocation", "C:\\Data\\"}}),
            err::kOk);
  const InstallRecord genuine = Record();
  struct Forgery {
    const char* what;
    std::function<void(InstallRecord&)> forge;
    const char* why;
    bool sealed = true;  // the entry holds the forged record's seal
  };
  const Forgery forgeries[] = {
      {"system file outside the system folder",
       [&](auto& r) { r.systemFiles.push_back(SystemFile(kOutside, kOutside)); },
       "not in a recorded system folder"},
      {"system file climbing out of it",
       [&](auto& r) {
         r.systemFiles.push_back(
             SystemFile("C:\\Windows\\System\\..\\..\\Data\\victim.dll", kOutside));
       },
       "not in a recorded system folder"},
      {"relative system folder", [&](auto& r) { r.systemDirs.push_back("Data\\"); },
       "is not a full path"},
      {"product file with ..",
       [&](auto& r) { r.productFiles.push_back(ProductFile("..\\Data\\victim.dll", kOutside)); },
       "is not inside it"},
      {"absolute product file",
       [&](auto& r) { r.productFiles.push_back(ProductFile("\\Data\\victim.dll", kOutside)); },
       "is not inside it"},
      {"product file with a drive",
       [&](auto& r) { r.productFiles.push_back(ProductFile("C:\\Data\\victim.dll", kOutside)); },
       "is not inside it"},
      {"product file with a stream",
       [&](auto& r) { r.productFiles.push_back(ProductFile("victim.dll:x", kInside)); },
       "is not inside it"},
      {"product folder with an empty name",
       [&](auto& r) { r.productFolders.push_back("bin\\\\x"); }, "is not inside it"},
      {"product file of a device name",
       [&](auto& r) { r.productFiles.push_back(ProductFile("bin\\con.txt", kInside)); },
       "is not inside it"},
      {"NUL inside a product path",
       [&](auto& r) {
         r.productFiles.push_back(ProductFile(std::string("victim.dll") + kNul + ".txt", kInside));
       },
       "is not inside it"},
      {"NUL inside a system path",
       [&](auto& r) {
         r.systemFiles.push_back(
             SystemFile(std::string("C:\\Windows\\System\\dll1.dll") + kNul + "x", kOutside));
       },
       "not in a recorded system folder"},
      {"folder line not the uninstaller's own",
       [&](auto& r) {
         r.installDir = "C:\\Data\\";
         r.productFiles.push_back(ProductFile("victim.dll", kOutside));
       },
       "it names the folder C:\\Data\\"},
      {"shortcut outside the desktop",
       [&](auto& r) { r.shortcuts.push_back(Shortcut(kOutside, kOutside)); },
       "not one setup places on the desktop"},
      {"shortcut of another name on the desktop",
       [&](auto& r) {
         r.shortcuts.push_back(
             Shortcut("C:\\windows\\desktop\\..\\..\\Data\\victim.dll", kOutside));
       },
       "not one setup places on the desktop"},
      {"key with a backslash", [&](auto& r) { r.key = std::string(kKey) + "\\..\\Other Product"; },
       "cannot name an entry"},
      {"another product's key",
       [&](auto& r) {
         r.key = "Other Product";
         r.productFiles.push_back(ProductFile("victim.dll", kInside));
       },
       "belongs to C:\\Data\\"},
      {"a key without an entry", [&](auto& r) { r.key = "Nobody's"; }, "has no entry", false},
      {"the seal of another record",
       [&](auto& r) { r.productFiles.push_back(ProductFile("victim.dll", kInside)); },
       "is not the record whose seal", false},
  };
  for (const Forgery& f : forgeries) {
    SCOPED_TRACE(f.what);
    InstallRecord forged = genuine;
    f.forge(forged);
    const std::string text = WithCheck(uninstall::WriteRecord(forged));
    ASSERT_TRUE(uninstall::ReadRecord(text));  // its check line holds
    Spit(OnC(kRecord), text);
    if (f.sealed) Seal(text, forged.key.find('\\') == std::string::npos ? forged.key : kKey);
    scripted::Reset();
    EXPECT_EQ(Remove("/UNINSTALL"), 1);
    ASSERT_EQ(scripted::Messages().size(), 1u);
    EXPECT_THAT(scripted::Messages()[0].prompt, HasSubstr("cannot be trusted"));
    EXPECT_THAT(scripted::Messages()[0].prompt, HasSubstr(f.why));
    EXPECT_THAT(scripted::Messages()[0].prompt, HasSubstr("Nothing was removed."));
    EXPECT_EQ(Slurp(OnC(kOutside)), "someone else's");
    EXPECT_EQ(Slurp(OnC(kInside)), "someone else's too");
    EXPECT_TRUE(fs::exists(Sys("dll1.dll")));
    EXPECT_TRUE(fs::exists(OnC(kUninstaller)));
    EXPECT_EQ(registry::UninstallValue(kKey, "DisplayName"), kKey);
    EXPECT_EQ(registry::UninstallValue("Other Product", "InstallLocation"), "C:\\Data\\");
  }
  // The genuine record, sealed again, still removes the product.
  WriteSealed(genuine);
  EXPECT_EQ(Remove(), 4);  // the victim inside was not placed by setup
  EXPECT_FALSE(fs::exists(Sys("dll1.dll")));
  EXPECT_EQ(registry::UninstallValue(kKey, "DisplayName"), "");
}

// A user's link in the installation folder is named as left and never entered: what it leads
// to is neither listed nor touched.
TEST_F(ForgedRecord, ALinkToAFolderIsNamedAsLeftNotEntered) {
  ASSERT_EQ(Install(), 0);
  fs::create_directories(OnC("C:\\Data\\deep"));
  Spit(OnC("C:\\Data\\deep\\victim.dll"), "someone else's");
  fs::create_directory_symlink(OnC("C:\\Data"), OnC("C:\\Vellmar2") / "link");
  EXPECT_EQ(Remove("/VERYSILENT /LOG=C:\\Windows\\u.log"), 4);
  const std::string log = Slurp(OnC("C:\\Windows\\u.log"));
  EXPECT_THAT(log, HasSubstr("left C:\\Vellmar2\\link (not placed by setup)"));
  EXPECT_THAT(log, Not(HasSubstr("victim.dll")));
  EXPECT_EQ(Slurp(OnC("C:\\Data\\deep\\victim.dll")), "someone else's");
}

}  // namespace
}  // namespace testing_support
