#include "zipfile/central_directory.h"

#include <gtest/gtest.h>

#include <array>

#include "zipfile/test_zip_writer.h"

namespace zipfile {
namespace {

using ziptest::Item;

TEST(CentralDirectory, NamesAreDecodedAsTheirFlagsAndFieldsSay) {
  Item cp437{"caf\x82.txt", "x"};  // no UTF-8 flag, not UTF-8: CP437, 0x82 is e acute
  Item flagged{"caf\xC3\xA9-2.txt", "x", 8, 0x0800};
  Item unflaggedUtf8{"\xC3\xBC.txt", "x"};  // Info-ZIP on Unix: the system's UTF-8, no flag
  ziptest::Built b = ziptest::Build({cp437, flagged, unflaggedUtf8});
  MemorySource source(b.bytes);
  Catalog c = ReadCatalog(source);
  ASSERT_EQ(c.problem, Problem::kNone) << c.error;
  ASSERT_EQ(c.entries.size(), 3u);
  EXPECT_EQ(c.entries[0].name, "caf\xC3\xA9.txt");
  EXPECT_EQ(c.entries[1].name, "caf\xC3\xA9-2.txt");
  EXPECT_EQ(c.entries[2].name, "\xC3\xBC.txt");

  Item badUtf8{"bad\xC3.txt", "x", 8, 0x0800};
  const std::string badBytes = ziptest::Build({badUtf8}).bytes;
  MemorySource bad(badBytes);
  EXPECT_EQ(ReadCatalog(bad).problem, Problem::kDamaged);
}

// More entries than the classic end record can count: only the ZIP64 record knows.
TEST(CentralDirectory, MoreThanSixtyFiveThousandEntries) {
  std::vector<Item> items;
  for (int i = 0; i < 65600; ++i) items.push_back({"d/" + std::to_string(i), "", 0});
  items.push_back({"last.txt", "the end"});
  const std::string bytes = ziptest::Build(items, "", true, true).bytes;
  MemorySource source(bytes);
  Catalog c = ReadCatalog(source);
  ASSERT_EQ(c.problem, Problem::kNone) << c.error;
  ASSERT_EQ(c.entries.size(), items.size());
  EXPECT_EQ(c.entries.back().name, "last.txt");
  EXPECT_EQ(c.totalSize, 7u);
}

TEST(CentralDirectory, BytesAfterTheEndRecordAreAllowedAsASignatureLeavesThem) {
  std::string signedFile = ziptest::Build({{"a.txt", "a"}}, "MZ").bytes + std::string(3000, '\x30');
  MemorySource source(signedFile);
  Catalog c = ReadCatalog(source);
  ASSERT_EQ(c.problem, Problem::kNone) << c.error;
  EXPECT_EQ(c.entries.at(0).name, "a.txt");
}

TEST(CentralDirectory, DosTimesBecomeCalendarFieldsInTwoSecondSteps) {
  struct Case {
    std::uint16_t date, time;
    CivilTime want;
  };
  const Case cases[] = {
      {0x0021, 0x0000, {1980, 1, 1, 0, 0, 0}},
      {(45 << 9) | (6 << 5) | 15, (13 << 11) | (47 << 5) | 29, {2025, 6, 15, 13, 47, 58}},
      {0xFFFF, 0xFFFF, {2107, 15, 31, 31, 63, 62}},  // every bit set: no range check
  };
  for (const Case& c : cases) {
    Entry e;
    e.dosDate = c.date;
    e.dosTime = c.time;
    const CivilTime got = DosTime(e);
    EXPECT_EQ((std::array{got.year, got.month, got.day, got.hour, got.minute, got.second}),
              (std::array{c.want.year, c.want.month, c.want.day, c.want.hour, c.want.minute,
                          c.want.second}))
        << c.date << " " << c.time;
  }
}

}  // namespace
}  // namespace zipfile
