// System files shared between products and files that were there before; what an uninstall
// that cannot remove setup's own files keeps; a second install into another folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/registry.h"
#include "platform/scripted/scripted.h"
#include "platform/winnames.h"
#include "tests/uninstall_fixture.h"
#include "uninstall/record.h"

namespace testing_support {
namespace {

using ::testing::HasSubstr;

constexpr const char* kDll1 = "C:\\Windows\\System\\dll1.dll";

class SharedFiles : public Uninstall {
 protected:
  // Media of another product sharing dll1.dll, installed into C:\Other.
  void OtherProductMedia() { WriteSetupInf({"Other Product", "C:\\Other\\", "dll1.dll"}); }
  uninstall::InstallRecord::SystemFile Recorded(const std::string& path) {
    for (const auto& f : Record().systemFiles)
      if (f.path == path) return f;
    ADD_FAILURE() << path << " not recorded";
    return {};
  }
};

TEST_F(SharedFiles, ASharedSystemFileGoesWithTheLastProductThatCountsOnIt) {
  ASSERT_EQ(Install(), 0);
  EXPECT_EQ(registry::SharedCount(kDll1), 1u);
  OtherProductMedia();
  ASSERT_EQ(Install(), 0);  // finds dll1.dll and keeps it
  EXPECT_EQ(registry::SharedCount(kDll1), 2u);

  EXPECT_EQ(Remove(), 0);
  EXPECT_EQ(Slurp(Sys("dll1.dll")), "new dll1.dll");
  EXPECT_EQ(registry::SharedCount(kDll1), 1u);
  EXPECT_FALSE(fs::exists(Sys("dll2.dll")));  // no other product counts on it

  EXPECT_EQ(Remove("/VERYSILENT", "C:\\Other\\uninstall.exe"), 0);
  EXPECT_FALSE(fs::exists(Sys("dll1.dll")));
  EXPECT_FALSE(registry::SharedCount(kDll1));
}

TEST_F(SharedFiles, TheFirstProductKeepsItWhileTheOtherUsesIt) {
  ASSERT_EQ(Install(), 0);
  OtherProductMedia();
  ASSERT_EQ(Install(), 0);
  scripted::Reset();
  scripted::AnswerNext(ui::Answer::Yes);
  EXPECT_EQ(Remove("/UNINSTALL"), 0);
  EXPECT_THAT(scripted::Messages().back().prompt,
              HasSubstr(std::string(kDll1) + " (other programs still use it)"));
}

TEST_F(SharedFiles, AFilePresentWithoutACountIsCountedTwiceAndKept) {
  Spit(Sys("dll1.dll"), "there before");
  ASSERT_EQ(Install("/VERYSILENT /OVERWRITE"), 0);
  EXPECT_EQ(registry::SharedCount(kDll1), 2u);
  EXPECT_TRUE(Recorded(kDll1).existedBefore);
  EXPECT_EQ(Remove(), 0);
  EXPECT_TRUE(fs::exists(Sys("dll1.dll")));
  EXPECT_EQ(registry::SharedCount(kDll1), 1u);
}

TEST_F(SharedFiles, AChangedSystemFileStays) {
  ASSERT_EQ(Install(), 0);
  Spit(Sys("dll1.dll"), "another version");
  EXPECT_EQ(Remove(), 4);
  EXPECT_EQ(Slurp(Sys("dll1.dll")), "another version");
  EXPECT_FALSE(registry::SharedCount(kDll1));
}

TEST_F(SharedFiles, APresentFileThatCannotBeReadIsRecordedAsPresentAndKept) {
  Spit(Sys("dll1.dll"), "there before");
  chmod(Sys("dll1.dll").c_str(), 0200);  // written, never read, by a standard user
  ASSERT_EQ(AsStandardUser({Sys("dll1.dll")}, [this] { return Install(); }), 0);
  EXPECT_TRUE(Recorded(kDll1).existedBefore);
  EXPECT_THAT(Slurp(OnC(kRecord)), HasSubstr("system\tC:\\Windows\\System\\dll1.dll\texisted"));
  EXPECT_EQ(Remove(), 0);
  EXPECT_TRUE(fs::exists(Sys("dll1.dll")));
  EXPECT_FALSE(fs::exists(Sys("dll2.dll")));
}

TEST_F(SharedFiles, FilesThatCannotBeRemovedKeepTheRecordTheEntryAndTheUninstaller) {
  ASSERT_EQ(Install(), 0);
  chmod(Sys("").c_str(), 0555);  // the system folder is an administrator's
  scripted::Reset();
  EXPECT_EQ(AsStandardUser({Sys("")}, [this] { return Remove(); }), 4);
  chmod(Sys("").c_str(), 0755);
  EXPECT_TRUE(fs::exists(Sys("dll1.dll")));
  EXPECT_TRUE(fs::exists(OnC(kUninstaller)));
  EXPECT_FALSE(fs::exists(OnC("C:\\windows\\desktop\\Vellmar2.lnk")));
  EXPECT_EQ(registry::UninstallValue(kKey, "DisplayName"), kKey);
  const auto left = Record();
  ASSERT_EQ(left.systemFiles.size(), 2u);  // listed as what remains, and sealed again
  EXPECT_TRUE(left.shortcuts.empty());
  EXPECT_EQ(registry::SharedCount(kDll1), 1u);
  // Run again with the rights, it finishes the job.
  EXPECT_EQ(Remove(), 0);
  EXPECT_FALSE(fs::exists(Sys("dll1.dll")));
  EXPECT_FALSE(fs::exists(OnC("C:\\Vellmar2")));
  EXPECT_EQ(registry::UninstallValue(kKey, "DisplayName"), "");
}

TEST_F(SharedFiles, ASecondInstallIntoAnotherFolderIsRefusedBeforeAnythingChanges) {
  ASSERT_EQ(Install(), 0);
  fs::remove(Sys("dll2.dll"));
  EXPECT_EQ(Install("/VERYSILENT /DIR=C:\\Elsewhere /LOG=C:\\Windows\\setup.log"), 3);
  EXPECT_THAT(Slurp(OnC("C:\\Windows\\setup.log")),
              HasSubstr("C:\\Elsewhere\\ cannot be used: " + std::string(kKey) +
                        " is installed in C:\\Vellmar2\\ already"));
  EXPECT_FALSE(fs::exists(OnC("C:\\Elsewhere")));
  EXPECT_FALSE(fs::exists(Sys("dll2.dll")));
  EXPECT_EQ(registry::UninstallValue(kKey, "InstallLocation"), "C:\\Vellmar2\\");
  EXPECT_EQ(Remove(), 0);  // the first install's entry still works
  EXPECT_FALSE(fs::exists(OnC("C:\\Vellmar2")));
}

TEST_F(SharedFiles, ASecondInstallBuildsOnlyOnASealedRecord) {
  ASSERT_EQ(Install(), 0);
  AddProduct({{"bin\\vellmar.exe", "program"}});
  std::string text = Slurp(OnC(kRecord));
  Seal("not this record");
  ASSERT_EQ(Install("/VERYSILENT /OVERWRITE"), 0);
  EXPECT_TRUE(Record().productFiles.empty());   // a new record: the forged part is dropped
  EXPECT_EQ(registry::SharedCount(kDll1), 2u);  // counted again: the old record no longer counts
}

// The same system folder typed with other capitals is one folder: one line in the record and
// one count for each file in it.
TEST_F(SharedFiles, ASystemFolderTypedWithOtherCapitalsCountsItsFilesOnce) {
  ASSERT_EQ(Install(), 0);
  ASSERT_EQ(Install("/VERYSILENT /SYSDIR=c:\\windows\\system"), 0);
  EXPECT_EQ(registry::SharedCount(kDll1), 1u);
  const uninstall::InstallRecord r = Record();
  EXPECT_EQ(r.systemDirs.size(), 1u);
  EXPECT_EQ(std::count_if(r.systemFiles.begin(), r.systemFiles.end(),
                          [](const auto& f) { return winnames::SameFolded(f.path, kDll1); }),
            1);
}

}  // namespace
}  // namespace testing_support
