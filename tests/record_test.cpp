// The install record: written and read back, refused when damaged, merged over a second install.
#include "uninstall/record.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "product_version.h"

namespace {

using uninstall::InstallRecord;

// Each call builds a fresh record with the same values, so the checks below compare two separate
// builds. The values include a tab and a '%' in text, a non-ASCII file name, both forms of
// product-file time, and system files with differing flags.
InstallRecord Sample() {
  InstallRecord r;
  r.product = "Vellmar Development System 2.0\t(tab)";
  r.version = product::kVersion;
  r.publisher = "Vellmar 100%";
  r.key = "Vellmar Development System 2.0";
  r.installDir = "C:\\Vellmar2\\";
  r.createdInstallDir = true;
  r.systemDirs = {"C:\\Windows\\System\\"};
  r.switches = {"/VERYSILENT /LOG"};
  r.systemFiles = {{"C:\\Windows\\System\\velrt20.dll", false, false, true, 5120, 0x12345678},
                   {"C:\\Windows\\System\\shared.dll", true, true, true, 0, 0}};
  r.shortcuts = {{"C:\\users\\Public\\Desktop\\Vellmar2.lnk", 412, 0xdeadbeef}};
  r.productFolders = {"bin", "doc"};
  r.productFiles = {{"bin\\vellmar.exe", 16384, "2026-12-13 03:30:10"},
                    {"doc\\Grüße.txt", 0, "utc:1765600000"}};
  return r;
}

TEST(Record, WrittenAndReadBack) {
  const std::string text = uninstall::WriteRecord(Sample());
  // Tabs separate a line's fields, so the product's own tab must be written escaped; the reader
  // restores it, as "A%09B" read as "A\tB" further down shows.
  EXPECT_EQ(text.find('\t' + std::string("(tab)")), std::string::npos);  // escaped
  const auto back = uninstall::ReadRecord(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, Sample());
}

TEST(Record, SystemLinesOfEarlierRecordsStillRead) {
  InstallRecord r = Sample();
  r.systemDirs.clear();
  r.systemFiles = {};
  std::string text = uninstall::WriteRecord(r);
  // Two-field system lines, placed before the shortcut lines, must read as entries with
  // existedBefore true for existed and false for created.
  text.insert(text.find("shortcut"),
              "system\tC:\\W\\a.dll\texisted\r\nsystem\tC:\\W\\b.dll\tcreated\r\n");
  // The edit breaks the checksum, so the text is sealed again: the CRC-32 of everything before
  // "check", as eight lowercase hex digits after a tab, then CRLF.
  const std::string body = text.substr(0, text.find("check"));
  char sum[16];
  std::snprintf(sum, sizeof sum, "%08x", uninstall::Crc32(body));
  const auto back = uninstall::ReadRecord(body + "check\t" + sum + "\r\n");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->systemFiles, (std::vector<InstallRecord::SystemFile>{{"C:\\W\\a.dll", true},
                                                                       {"C:\\W\\b.dll", false}}));
}

TEST(Record, DamagedOrForeignTextIsRefused) {
  const std::string good = uninstall::WriteRecord(Sample());
  std::string flipped = good;
  flipped[good.find("velrt20")] = 'V';
  // Dropping one byte loses the final line break. The flipped case stays well formed, so only its
  // checksum fails. The last case changes just the header's format number.
  const std::string cases[] = {
      "",
      good.substr(0, good.size() - 1),                            // cut short
      good.substr(0, good.rfind("check")),                        // no checksum
      flipped,                                                    // one character changed
      good + "extra\r\n",                                         // something after the end
      "setup install record 2" + good.substr(good.find("\r\n")),  // another version
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 30));
    EXPECT_FALSE(uninstall::ReadRecord(text));
  }
  // A well-formed record with a line the reader does not know is refused too.
  InstallRecord r = Sample();
  std::string unknown = uninstall::WriteRecord(r);
  // The text is sealed with a correct checksum, so only the unknown line can cause the refusal.
  unknown.insert(unknown.find("check"), "bogus\tx\r\n");
  const std::string body = unknown.substr(0, unknown.find("check"));
  char sum[16];
  std::snprintf(sum, sizeof sum, "%08x", uninstall::Crc32(body));
  EXPECT_FALSE(uninstall::ReadRecord(body + "check\t" + sum + "\r\n"));
}

TEST(Record, MergingKeepsWhatWasThereBeforeTheFirstInstall) {
  InstallRecord first = Sample();
  InstallRecord second = Sample();
  second.createdInstallDir = false;  // the first install made it
  second.switches = {"/SILENT"};
  // The second install found velrt20.dll present: the first one's copy.
  second.systemFiles = {{"C:\\Windows\\System\\velrt20.dll", true}};
  second.shortcuts.clear();
  second.productFiles = {{"bin\\vellmar.exe", 20000, "2026-12-14 10:00:00"}};
  second.productFolders = {"bin"};
  // The expectations show that a true createdInstallDir from the first survives and switches are
  // the first's then the second's. A system file in both keeps the first's existedBefore, lists
  // left empty keep the first's entries, and a product file in both takes the second's entry.
  const InstallRecord m = uninstall::MergeRecords(first, second);
  EXPECT_TRUE(m.createdInstallDir);
  EXPECT_EQ(m.switches, (std::vector<std::string>{"/VERYSILENT /LOG", "/SILENT"}));
  ASSERT_EQ(m.systemFiles.size(), 2u);
  EXPECT_FALSE(m.systemFiles[0].existedBefore);  // still setup's own
  EXPECT_TRUE(m.systemFiles[1].existedBefore);
  EXPECT_EQ(m.shortcuts, Sample().shortcuts);
  ASSERT_EQ(m.productFiles.size(), 2u);
  EXPECT_EQ(m.productFiles[0].size, 20000u);  // the newer install's copy
  EXPECT_EQ(m.productFolders, (std::vector<std::string>{"bin", "doc"}));
  // Merging the same install twice adds nothing.
  EXPECT_EQ(uninstall::MergeRecords(m, m).productFiles.size(), 2u);
}

// A later format is told apart from damage by its header alone, and is never read as this one.
TEST(Record, ALaterFormatIsToldApart) {
  const std::string ours = uninstall::WriteRecord(Sample());
  std::string later = ours;
  // With only the header raised, the reader refuses the text, yet NewerRecordKey still reads its
  // key line.
  later.replace(0, later.find("\r\n"), "setup install record 12");
  EXPECT_FALSE(uninstall::ReadRecord(later));
  EXPECT_EQ(uninstall::NewerRecordKey(later), Sample().key);
  // Our own header, format 0, a number with trailing letters and a header with no line end give no
  // key. A newer header gives the key unescaped, or an empty string when no key line follows.
  const struct {
    std::string text;
    std::optional<std::string> key;
  } cases[] = {
      {ours, std::nullopt},
      {"setup install record 0\r\nkey\tA\r\n", std::nullopt},
      {"setup install record 2x\r\nkey\tA\r\n", std::nullopt},
      {"setup install record 2", std::nullopt},
      {"setup install record 2\r\nkey\tA%09B\r\n", "A\tB"},
      {"setup install record 2\r\nproduct\tA\r\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(uninstall::NewerRecordKey(c.text), c.key) << c.text;
}

}  // namespace
