// Records of large products and of later formats, through setup's own install and uninstall on
// the POSIX file layer.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/registry.h"
#include "platform/scripted/scripted.h"
#include "tests/uninstall_fixture.h"
#include "uninstall/record.h"

namespace testing_support {
namespace {

class RecordSize : public Uninstall {};

using ::testing::HasSubstr;

constexpr std::int64_t kPlaced = 1765600000;

// `count` product files in folders of 2,000, with paths as long as a real product's; every
// `every`th one is created (empty, with the recorded time), the others are gone already.
void AddLargeProduct(uninstall::InstallRecord& record, const fs::path& hostDir, int count,
                     int every) {
  record.productFolders.push_back("components");
  for (int i = 0; i < count; ++i) {
    char folder[64], name[96];
    std::snprintf(folder, sizeof folder, "components\\module-%04d", i / 2000);
    std::snprintf(name, sizeof name, "%s\\localized-resources-%06d.dat", folder, i);
    if (i % 2000 == 0) {
      record.productFolders.push_back(folder);
      fs::create_directories(hostDir / "components" / std::string(folder + 11));
    }
    record.productFiles.push_back({name, 0, "utc:" + std::to_string(kPlaced)});
    if (i % every != 0) continue;
    std::string host = (hostDir / name).string();
    for (char& c : host) c = c == '\\' ? '/' : c;
    const int fd = ::open(host.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0) << host;
    const timespec times[2] = {{kPlaced, 0}, {kPlaced, 0}};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
  }
}

TEST_F(RecordSize, ARecordOfTwoHundredThousandFilesIsMergedReadAndUninstalled) {
  ASSERT_EQ(Install(), 0);
  uninstall::InstallRecord record = Record();
  AddLargeProduct(record, OnC("C:\\Vellmar2"), 200000, 100);
  WriteSealed(record);
  ASSERT_GT(fs::file_size(OnC(kRecord)), 16u << 20);

  ASSERT_EQ(Install(), 0);  // builds on it
  const uninstall::InstallRecord merged = Record();
  ASSERT_EQ(merged.productFiles.size(), 200000u);
  EXPECT_EQ(merged.productFiles.back(), record.productFiles.back());

  EXPECT_EQ(Remove(), 0);
  EXPECT_FALSE(fs::exists(OnC("C:\\Vellmar2")));
  EXPECT_EQ(registry::UninstallValue(kKey, "DisplayName"), "");
}

// The record as a later setup would write it: another format number and a line this one does
// not know.
std::string LaterFormat(std::string text) {
  text.replace(0, text.find("\r\n"), "setup install record 2");
  text.insert(text.find("check\t"), "future\tsomething new\r\n");
  char check[32];
  std::snprintf(check, sizeof check, "check\t%08x\r\n",
                uninstall::Crc32(std::string_view(text).substr(0, text.find("check\t"))));
  return text.substr(0, text.find("check\t")) + check;
}

TEST_F(RecordSize, ARecordOfALaterFormatIsNeitherReplacedNorActedOn) {
  ASSERT_EQ(Install("/VERYSILENT /LOG=C:\\Windows\\setup.log"), 0);
  const std::string later = LaterFormat(Slurp(OnC(kRecord)));
  Spit(OnC(kRecord), later);
  Seal(later);
  fs::remove(Sys("dll2.dll"));

  EXPECT_EQ(Install("/VERYSILENT /LOG=C:\\Windows\\setup.log"), 1638);
  EXPECT_THAT(Slurp(OnC("C:\\Windows\\setup.log")),
              HasSubstr("C:\\Vellmar2\\ holds the install record of a later version of setup"));
  EXPECT_FALSE(fs::exists(Sys("dll2.dll")));  // nothing was changed
  EXPECT_EQ(Slurp(OnC(kRecord)), later);

  EXPECT_EQ(Remove(), 1638);
  EXPECT_EQ(Remove("/UNINSTALL"), 1638);
  ASSERT_EQ(scripted::Messages().size(), 1u);
  EXPECT_THAT(scripted::Messages()[0].prompt,
              HasSubstr("was written by a later version of setup: use that version to remove " +
                        std::string(kKey)));
  EXPECT_TRUE(fs::exists(Sys("dll1.dll")));
  EXPECT_EQ(Slurp(OnC(kRecord)), later);
  EXPECT_EQ(registry::UninstallValue(kKey, "DisplayName"), kKey);

  // Without the entry's seal it is no more than damaged: a new record starts over it.
  Seal("another record");
  EXPECT_EQ(Remove("/UNINSTALL"), 1);
  EXPECT_THAT(scripted::Messages().back().prompt, HasSubstr("is missing or damaged"));
  EXPECT_EQ(Install(), 0);
  EXPECT_TRUE(uninstall::ReadRecord(Slurp(OnC(kRecord))));
}

}  // namespace
}  // namespace testing_support
