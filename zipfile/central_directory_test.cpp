/*
 * Tests ReadCatalog and DosTime on archives that ziptest::Build makes in memory and MemorySource
 * reads back. They cover how entry names are decoded, ZIP64 end records that count more entries
 * than the classic record can, where an archive behind a program stub may end, and how DOS date
 * and time fields are split. Each test checks the Catalog's problem before it looks at its
 * entries.
 */
#include "zipfile/central_directory.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "zipfile/test_zip_writer.h"

namespace zipfile {
namespace {

using ziptest::Item;

// Every name must come out as UTF-8 whatever its raw encoding. A name that claims UTF-8 but is not
// valid UTF-8 makes the archive damaged, and so does such a Unicode path field; neither is read
// some other way.
TEST(CentralDirectory, NamesAreDecodedAsTheirFlagsAndFieldsSay) {
  Item cp437{"caf\x82.txt", "x"};  // no UTF-8 flag, not UTF-8: CP437, 0x82 is e acute
  // Method 8 is deflate, and flag 0x0800 marks the name as UTF-8.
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
  Item badUnicodePath{"plain.txt", "x"};
  badUnicodePath.unicodePath = "bad\xC3.txt";
  for (const Item& item : {badUtf8, badUnicodePath}) {
    SCOPED_TRACE(item.name);
    // The bytes are kept in a named string because MemorySource only views them, and Build returns
    // a temporary.
    const std::string badBytes = ziptest::Build({item}).bytes;
    MemorySource bad(badBytes);
    EXPECT_EQ(ReadCatalog(bad).problem, Problem::kDamaged);
  }
  // Build writes the Unicode path field with the CRC of the raw CP437 name, so the field matches
  // its name, and the field's text is the one expected.
  Item unicodePath{"caf\x82.txt", "x"};
  unicodePath.unicodePath = "caf\xC3\xA9 \xE2\x82\xAC.txt";
  const std::string goodBytes = ziptest::Build({unicodePath}).bytes;
  MemorySource good(goodBytes);
  Catalog withField = ReadCatalog(good);
  ASSERT_EQ(withField.problem, Problem::kNone) << withField.error;
  EXPECT_EQ(withField.entries.at(0).name, "caf\xC3\xA9 \xE2\x82\xAC.txt");
}

// More entries than the classic end record can count: only the ZIP64 record knows.
TEST(CentralDirectory, MoreThanSixtyFiveThousandEntries) {
  std::vector<Item> items;
  // 65,600 entries exceed 0xFFFF, the most that the classic record's 16-bit count holds; empty
  // stored entries keep the archive small.
  for (int i = 0; i < 65600; ++i) items.push_back({"d/" + std::to_string(i), "", 0});
  items.push_back({"last.txt", "the end"});
  // With zip64End set and exactClassic left false, the classic record holds only 0xFFFF and
  // 0xFFFFFFFF, so the count and offset must come from the ZIP64 record.
  const std::string bytes = ziptest::Build(items, "", true, true).bytes;
  MemorySource source(bytes);
  Catalog c = ReadCatalog(source);
  ASSERT_EQ(c.problem, Problem::kNone) << c.error;
  ASSERT_EQ(c.entries.size(), items.size());
  EXPECT_EQ(c.entries.back().name, "last.txt");
  // Only last.txt has data, and "the end" is 7 bytes before compression.
  EXPECT_EQ(c.totalSize, 7u);
}

// Where the archive ends in the file: a program's certificate table lies outside its signed
// hash, so nothing in or behind that table is read; a plain file may keep a trailer.
struct LayoutCase {
  const char* what;
  std::string file;
  Problem problem;
  std::string first;  // the first entry's name when it is read
};

std::vector<LayoutCase> Layouts() {
  const std::string program = ziptest::Build({{"a.txt", "a"}}, ziptest::PeStub()).bytes;
  const std::string certificate(1000, '\x30');
  const std::string second = ziptest::Build({{"evil.txt", "x"}}).bytes;
  // Appends the table after the padding zeros, then the tail, and records the table's size as the
  // certificate plus extra. An extra equal to the tail's size makes the table cover that tail.
  auto signedWith = [&](const std::string& tail, std::size_t extra = 0) {
    std::string file = program;
    const std::size_t tableAt = ziptest::AppendCertificate(file, certificate);
    file += tail;
    ziptest::SetCertificateTable(file, static_cast<std::uint32_t>(tableAt),
                                 static_cast<std::uint32_t>(certificate.size() + extra));
    return file;
  };
  // AppendCertificate pads further to a multiple of 8, so at least 8 zeros separate the archive
  // from the table, more than padding to 8 ever adds.
  std::string farTable = program + std::string(8, '\0');  // more than the alignment
  ziptest::AppendCertificate(farTable, certificate);
  std::string beyond = signedWith("");
  // Moves the recorded start to 8 bytes before the end but keeps 1000 bytes, so the table reaches
  // 992 bytes past the end of the file.
  ziptest::SetCertificateTable(beyond, static_cast<std::uint32_t>(beyond.size() - 8), 1000);
  return {
      {"plain file with a trailer",
       ziptest::Build({{"a.txt", "a"}}, "MZ").bytes + std::string(3000, '\x30'), Problem::kNone,
       "a.txt"},
      {"unsigned program", program, Problem::kNone, "a.txt"},
      {"signed program", signedWith(""), Problem::kNone, "a.txt"},
      {"unsigned program with bytes after the archive", program + "trailing bytes",
       Problem::kDamaged, ""},
      {"second archive after the certificate table", signedWith(second), Problem::kDamaged, ""},
      {"certificate table lengthened over a second archive", signedWith(second, second.size()),
       Problem::kNone, "a.txt"},
      {"more than the alignment between archive and table", farTable, Problem::kDamaged, ""},
      {"certificate table past the end of the file", beyond, Problem::kDamaged, ""},
  };
}

TEST(CentralDirectory, AProgramsArchiveEndsWhereItsCertificateTableBegins) {
  for (const LayoutCase& c : Layouts()) {
    SCOPED_TRACE(c.what);
    MemorySource source(c.file);
    Catalog catalog = ReadCatalog(source);
    EXPECT_EQ(catalog.problem, c.problem) << catalog.error;
    // Entries are checked only where reading should succeed; failing cases leave first empty.
    if (c.problem == Problem::kNone) {
      ASSERT_EQ(catalog.entries.size(), 1u);
      EXPECT_EQ(catalog.entries[0].name, c.first);
    }
  }
}

TEST(CentralDirectory, DosTimesBecomeCalendarFieldsInTwoSecondSteps) {
  struct Case {
    std::uint16_t date, time;
    CivilTime want;
  };
  // For 0x0021, bits 0-4 give day 1, bits 5-8 give month 1, and the year field 0 counts from 1980.
  // The seconds field is doubled, so 29 becomes 58.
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
