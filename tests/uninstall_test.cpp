// Installs then uninstalls through setup's own start-up, on the POSIX file layer: only what
// setup placed goes, and only while it is as setup left it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "platform/files.h"
#include "platform/registry.h"
#include "platform/scripted/scripted.h"
#include "tests/uninstall_fixture.h"
#include "uninstall/record.h"
#include "zipfile/central_directory.h"
#include "zipfile/test_zip_writer.h"

namespace testing_support {
namespace {

using ::testing::HasSubstr;

TEST_F(Uninstall, TheInstallRegistersTheProduct) {
  ASSERT_EQ(Install(), 0);
  EXPECT_EQ(Slurp(OnC(kUninstaller)), "the installer");
  for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"DisplayName", kKey},
           {"InstallLocation", "C:\\Vellmar2\\"},
           {"UninstallString", "\"C:\\Vellmar2\\uninstall.exe\" /UNINSTALL"},
           {"QuietUninstallString", "\"C:\\Vellmar2\\uninstall.exe\" /UNINSTALL /VERYSILENT"},
           {"NoModify", "dword:1"},
           {"NoRepair", "dword:1"}})
    EXPECT_EQ(registry::UninstallValue(kKey, name), value) << name;
  EXPECT_EQ(registry::UninstallValue(kKey, "InstallDate").size(), 8u);
  EXPECT_THAT(registry::UninstallValue(kKey, "EstimatedSize"), ::testing::StartsWith("dword:"));
}

// Sets the time zone for as long as it lives.
class Zone {
 public:
  explicit Zone(const char* tz) {
    if (const char* was = std::getenv("TZ")) was_ = was;
    Set(tz);
  }
  ~Zone() {
    if (was_)
      Set(was_->c_str());
    else {
      unsetenv("TZ");
      tzset();
    }
  }
  void Set(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }

 private:
  std::optional<std::string> was_;
};

TEST_F(Uninstall, TheArchiveIsListedIntoTheRecord) {
  Zone zone("UTC0");
  ziptest::Item program("bin/vellmar.exe", "program");
  ziptest::Item folder("samples/empty/", "");
  ziptest::Item utc("doc/read me.txt", "readme");
  utc.unixTime = 1765600000;
  WriteMedia("zip.exe", "MZ stub" + ziptest::Build({program, folder, utc}).bytes);
  ASSERT_EQ(Install(), 0);
  auto record = uninstall::ReadRecord(Slurp(OnC("C:\\Vellmar2\\install-record.txt")));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->productFiles,
            (std::vector<uninstall::InstallRecord::ProductFile>{
                {"bin\\vellmar.exe", 7, "utc:1718458210"},  // 2024-06-15 13:30:10
                {"doc\\read me.txt", 6, "utc:1765600000"}}));
  EXPECT_EQ(record->productFolders,
            (std::vector<std::string>{"bin", "doc", "samples", "samples\\empty"}));

  // Media whose archive is no ZIP install as before, and record no product.
  WriteMedia("zip.exe", "not a zip");
  ASSERT_EQ(Install(), 0);
  record = uninstall::ReadRecord(Slurp(OnC("C:\\Vellmar2\\install-record.txt")));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->productFiles.size(), 2u);  // the first install's, merged
}

// The archive program stamps a file without a UTC time with its DOS time read in the zone
// of the install; a later change of zone leaves the file as setup left it.
TEST_F(Uninstall, AChangeOfTimeZoneLeavesProductFilesUnchanged) {
  Zone zone("XST-5");
  const ziptest::Item program("bin/vellmar.exe", "program");  // DOS time only
  WriteMedia("zip.exe", "MZ stub" + ziptest::Build({program}).bytes);
  ASSERT_EQ(Install(), 0);
  const fs::path placed = OnC("C:\\Vellmar2\\bin\\vellmar.exe");
  fs::create_directories(placed.parent_path());
  Spit(placed, program.data);
  zipfile::Entry entry;
  entry.dosDate = program.dosDate;
  entry.dosTime = program.dosTime;
  const timespec times[2] = {{0, UTIME_OMIT}, {zipfile::StampedTime(entry), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, placed.c_str(), times, 0), 0);

  zone.Set("YST+8");
  EXPECT_EQ(Remove(), 0);
  EXPECT_FALSE(fs::exists(placed));
}

TEST_F(Uninstall, OnlyWhatSetupPlacedAndLeftAsItWasGoes) {
  Spit(Sys("dll2.dll"), "there before");
  ASSERT_EQ(Install("/VERYSILENT /OVERWRITE"), 0);
  AddProduct({{"bin\\vellmar.exe", "program"}, {"doc\\readme.txt", "readme"}});
  Spit(OnC("C:\\Vellmar2\\doc\\readme.txt"), "edited by the user");
  Spit(OnC("C:\\Vellmar2\\notes.txt"), "the user's own");

  EXPECT_EQ(Remove(), 4);
  EXPECT_FALSE(fs::exists(Sys("dll1.dll")));
  EXPECT_EQ(Slurp(Sys("dll2.dll")), "new dll2.dll");  // was there before: stays
  EXPECT_FALSE(fs::exists(OnC("C:\\windows\\desktop\\Vellmar2.lnk")));
  EXPECT_FALSE(fs::exists(OnC("C:\\windows\\desktop\\Dorvel2.lnk")));
  EXPECT_FALSE(fs::exists(OnC("C:\\Vellmar2\\bin")));
  EXPECT_EQ(Slurp(OnC("C:\\Vellmar2\\doc\\readme.txt")), "edited by the user");
  EXPECT_EQ(Slurp(OnC("C:\\Vellmar2\\notes.txt")), "the user's own");
  EXPECT_FALSE(fs::exists(OnC("C:\\Vellmar2\\install-record.txt")));
  EXPECT_FALSE(fs::exists(OnC(kUninstaller)));
  EXPECT_EQ(registry::UninstallValue(kKey, "DisplayName"), "");
}

// A product folder that became a link after the install leads nowhere: what lies behind it
// stays, even a file of the recorded size and time.
TEST_F(Uninstall, NothingIsRemovedThroughALink) {
  ASSERT_EQ(Install(), 0);
  AddProduct({{"bin\\vellmar.exe", "program"}});
  const fs::path victim = OnC("C:\\Victim");
  fs::create_directories(victim);
  fs::copy_file(OnC("C:\\Vellmar2\\bin\\vellmar.exe"), victim / "vellmar.exe",
                fs::copy_options::copy_symlinks);
  fs::last_write_time(victim / "vellmar.exe",
                      fs::last_write_time(OnC("C:\\Vellmar2\\bin\\vellmar.exe")));
  fs::remove_all(OnC("C:\\Vellmar2\\bin"));
  fs::create_directory_symlink(victim, OnC("C:\\Vellmar2") / "bin");

  EXPECT_EQ(Remove(), 4);
  EXPECT_EQ(Slurp(victim / "vellmar.exe"), "program");
  EXPECT_TRUE(fs::exists(OnC(kRecord)));  // kept for another run
}

TEST_F(Uninstall, TwoInstallsAreUndoneByOneUninstall) {
  ASSERT_EQ(Install(), 0);
  AddProduct({{"bin\\vellmar.exe", "program"}});
  ASSERT_EQ(Install("/SILENT /OVERWRITE"), 0);
  EXPECT_EQ(Remove("/SILENT"), 0);
  EXPECT_FALSE(fs::exists(OnC("C:\\Vellmar2")));
  EXPECT_FALSE(fs::exists(Sys("dll1.dll")));
  EXPECT_FALSE(fs::exists(Sys("dll2.dll")));  // the second install found the first one's copy
  EXPECT_FALSE(fs::exists(OnC("C:\\windows\\desktop\\Vellmar2.lnk")));
  EXPECT_EQ(registry::UninstallValue(kKey, "DisplayName"), "");
}

TEST_F(Uninstall, AMissingOrDamagedRecordRemovesNothing) {
  ASSERT_EQ(Install(), 0);
  std::string text = Slurp(OnC("C:\\Vellmar2\\install-record.txt"));
  text[text.find("dll1")] = 'X';
  Spit(OnC("C:\\Vellmar2\\install-record.txt"), text);
  EXPECT_EQ(Remove(), 1);
  fs::remove(OnC("C:\\Vellmar2\\install-record.txt"));
  EXPECT_EQ(Remove("/UNINSTALL"), 1);  // interactive: says so in a box
  ASSERT_EQ(scripted::Messages().size(), 1u);
  EXPECT_THAT(scripted::Messages()[0].prompt, HasSubstr("is missing or damaged"));
  EXPECT_TRUE(fs::exists(Sys("dll1.dll")));
  EXPECT_TRUE(fs::exists(OnC(kUninstaller)));
  EXPECT_EQ(registry::UninstallValue(kKey, "DisplayName"), kKey);
}

TEST_F(Uninstall, InteractiveAsksFirstAndNoKeepsEverything) {
  ASSERT_EQ(Install(), 0);
  scripted::AnswerNext(ui::Answer::No);
  EXPECT_EQ(Remove("/UNINSTALL"), 2);
  ASSERT_EQ(scripted::Messages().size(), 1u);
  EXPECT_EQ(scripted::Messages()[0].caption, "Uninstall");
  EXPECT_EQ(scripted::Messages()[0].prompt,
            std::string("Remove ") + kKey + " and everything setup installed with it?");
  EXPECT_TRUE(fs::exists(Sys("dll1.dll")));

  scripted::AnswerNext(ui::Answer::Yes);
  EXPECT_EQ(Remove("/UNINSTALL"), 0);
  EXPECT_EQ(scripted::Messages().back().prompt, std::string(kKey) + " was removed.");
  EXPECT_FALSE(fs::exists(Sys("dll1.dll")));
}

// Whatever form the folder was typed in, the record names the folder Windows made, so the
// uninstaller run from there trusts it and removes the product.
TEST_F(Uninstall, TheRecordHoldsTheFolderReallyMadeWhateverFormWasTyped) {
  for (const char* dir :
       {"C:\\Vellmar2...", "C:\\x\\..\\Vellmar2\\", "C:/Vellmar2/./", "C:\\\\Vellmar2.\\"}) {
    SCOPED_TRACE(dir);
    ASSERT_EQ(Install(std::string("/VERYSILENT /DIR=") + dir), 0);
    EXPECT_EQ(Record().installDir, "C:\\Vellmar2\\");
    EXPECT_EQ(Remove(), 0);
    EXPECT_FALSE(fs::exists(OnC("C:\\Vellmar2")));
  }
}

}  // namespace
}  // namespace testing_support
