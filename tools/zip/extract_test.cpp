/*
 * Tests the extractor end to end: archives are built in memory by the zipfile test writer, read
 * through a MemorySource, and extracted with a real PosixDisk into a scratch folder that each test
 * then lists and compares. The fixture makes a fresh scratch root per test and removes it
 * afterwards, so cases only share what a loop sets up itself. Switch combinations, missing target
 * levels, a table of crafted or damaged archives, unwritable targets, links below the target,
 * progress and stopping, ZIP64 layouts and restored times are each checked against the exact tree
 * left behind. Two further tests cover command-line parsing and the one-line quiet message.
 */
#include "tools/zip/extract.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tools/test_tree.h"
#include "tools/zip/posix_disk.h"
#include "zipfile/test_zip_writer.h"

namespace fs = std::filesystem;

namespace vzip {
namespace {

using testtree::Listing;
using testtree::Put;
using testtree::Slurp;
using testtree::Tree;
using zipfile::MemorySource;
using ziptest::Item;

// Each test gets its own scratch root; target_ sits below it and is not created here, so Extract
// must make it.
class ExtractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testtree::Scratch("vzip");
    target_ = root_ / "target";
  }
  void TearDown() override { fs::remove_all(root_); }

  static std::string Sample() {
    return ziptest::Build(
               {{"bin/app.exe", "APP"}, {"doc/readme.txt", "README"}, {"top.txt", "TOP"}},
               "MZ-stub")
        .bytes;
  }
  // Wraps the archive bytes in a MemorySource and extracts into target_, so each call starts from
  // whatever the test left on disk.
  Outcome Run(const std::string& archive, bool directories, bool overwrite,
              const Progress& progress = {}) {
    MemorySource source(archive);
    return Extract(source, Options{target_.string(), directories, overwrite}, disk_, progress);
  }

  fs::path root_, target_;
  PosixDisk disk_;
};

// One switch combination and the full listing expected after extracting Sample over three
// pre-existing "OLD" files.
struct SwitchCase {
  bool directories, overwrite;
  Tree expected;
};

// Without directories the entries flatten to app.exe, readme.txt and top.txt, so "doc/readme.txt"
// only ever keeps its OLD copy; with overwrite off every OLD file survives.
TEST_F(ExtractTest, SwitchWordsDecideFoldersAndReplacement) {
  const SwitchCase cases[] = {
      {true,
       true,
       {{"bin/", ""},
        {"bin/app.exe", "APP"},
        {"doc/", ""},
        {"doc/readme.txt", "README"},
        {"readme.txt", "OLD"},
        {"top.txt", "TOP"}}},
      {true,
       false,
       {{"bin/", ""},
        {"bin/app.exe", "APP"},
        {"doc/", ""},
        {"doc/readme.txt", "OLD"},
        {"readme.txt", "OLD"},
        {"top.txt", "OLD"}}},
      {false,
       true,
       {{"app.exe", "APP"},
        {"doc/", ""},
        {"doc/readme.txt", "OLD"},
        {"readme.txt", "README"},
        {"top.txt", "TOP"}}},
      {false,
       false,
       {{"app.exe", "APP"},
        {"doc/", ""},
        {"doc/readme.txt", "OLD"},
        {"readme.txt", "OLD"},
        {"top.txt", "OLD"}}},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "directories=" << c.directories << " overwrite=" << c.overwrite);
    // Each case starts from a clean target with the same three OLD files, so a case never sees
    // what the one before it wrote.
    fs::remove_all(target_);
    Put(target_ / "top.txt", "OLD");
    Put(target_ / "readme.txt", "OLD");
    Put(target_ / "doc/readme.txt", "OLD");
    Outcome out = Run(Sample(), c.directories, c.overwrite);
    ASSERT_EQ(out.code, kExitSuccess) << out.message;
    EXPECT_EQ(Listing(target_), c.expected);
    // Each of the three entries must be counted exactly once, whether it was written or kept.
    EXPECT_EQ(out.written + out.kept, 3u);
  }
}

// The levels a, b and c are all missing, and the target is given with a trailing "/", which must
// not stop the folders being made.
TEST_F(ExtractTest, CreatesEveryMissingLevelOfTheTarget) {
  target_ = root_ / "a" / "b" / "c";
  const std::string archive = Sample();
  MemorySource source(archive);
  Outcome out = Extract(source, Options{target_.string() + "/", true, true}, disk_);
  ASSERT_EQ(out.code, kExitSuccess) << out.message;
  EXPECT_EQ(Listing(target_).at("bin/app.exe"), "APP");
}

// One archive per row, the second of its two entries spoiled; what each run must leave.
struct Crafted {
  const char* what;
  std::string archive;
  ExitCode code;
  std::string named;  // the message names this
  Tree left;          // the target afterwards: nothing, or the first file whole
};

// Takes the Built by value, so the caller's archive stays intact; XOR with a non-zero x always
// changes the byte.
std::string Spoil(ziptest::Built b, std::size_t at, char x = 0x55) {
  b.bytes[at] ^= x;
  return b.bytes;
}

std::vector<Crafted> CraftedArchives() {
  const Item good{"ok/first.txt", std::string(3000, 'a')};
  // Every row pairs the same good 3000-byte first entry with a crafted second one, behind a
  // two-byte "MZ" stub.
  auto with = [&](Item second) { return ziptest::Build({good, second}, "MZ"); };
  auto refused = [&](const char* what, Item second) {
    std::string name = second.name;
    // The refused entry's own name is what the message must contain.
    return Crafted{what, with(std::move(second)).bytes, kExitRefusedEntry, name, {}};
  };
  std::vector<Crafted> rows;
  // Each name here must be refused before anything is written, and none may create a file outside
  // the target.
  for (const char* hostile :
       {"../evil.txt", "/etc/evil", "C:/evil.txt", "C:evil.txt", "a/../../evil", "a\\..\\evil",
        "a//b.txt", "con", "nul.txt", "bin/LPT1", "x:stream", "trail.", "blank ", "a?b", "./x"})
    rows.push_back(refused(hostile, Item{hostile, "EVIL"}));
  rows.push_back(
      refused("Unix symbolic link", Item{"link", "/etc/passwd", 0, 0, 0x031E, 0120777u << 16}));
  rows.push_back(refused("Windows reparse point", Item{"junction", "x", 0, 0, 0x0A14, 0x400}));
  rows.push_back(refused("encrypted", Item{"secret.txt", "x", 8, 1}));
  rows.push_back(refused("strongly encrypted", Item{"strong.txt", "x", 8, 0x41}));
  rows.push_back(refused("AES method", Item{"aes.txt", "x", 99}));
  rows.push_back(refused("unknown method", Item{"bzip.txt", "x", 12}));
  // Differs from "ok/first.txt" only in letter case, so the two would land on one file.
  rows.push_back(refused("same name but for case", Item{"OK/First.TXT", "x"}));
  // The two later names differ only in the case of a non-ASCII letter; the message must name the
  // second as a duplicate.
  rows.push_back({"same name but for a non-ASCII case",
                  ziptest::Build({good, {"\xC3\xA4.txt", "x"}, {"\xC3\x84.txt", "y"}}, "MZ").bytes,
                  kExitRefusedEntry,
                  "\"\xC3\x84.txt\" is in the archive twice",
                  {}});
  Item badUnicodePath{"second.txt", "x"};
  badUnicodePath.unicodePath = "bad\xC3.txt";
  // A bad Unicode path field counts as damage to the archive, not as a refused name.
  rows.push_back({"Unicode path field that is not UTF-8",
                  with(badUnicodePath).bytes,
                  kExitDamagedArchive,
                  "malformed header",
                  {}});
  // A program with a certificate appended, followed by a whole second archive; the extractor must
  // not take up an archive placed after the signature.
  std::string signedProgram = ziptest::Build({good}, ziptest::PeStub()).bytes;
  ziptest::AppendCertificate(signedProgram, std::string(1000, '\x30'));
  rows.push_back({"a second archive after the signature",
                  signedProgram + ziptest::Build({{"evil.txt", "EVIL"}}).bytes,
                  kExitDamagedArchive,
                  "follows the program's signature",
                  {}});
  // The second entry needs "ok/first.txt" as a folder while the first entry is a file of that
  // name.
  rows.push_back({"a file where a folder is",
                  with(Item{"ok/first.txt/inner", "x"}).bytes,
                  kExitRefusedEntry,
                  "\"ok/first.txt\" for a file and for a folder",
                  {}});

  // Method 0 stores the 5000 bytes as they are, so dataStart[1] points straight at the second
  // entry's plain data.
  ziptest::Built b = with(Item{"second.bin", std::string(5000, 'b'), 0});
  const std::size_t second = b.dataStart[1];
  const Tree nothing;
  const Tree firstOnly = {{"ok/", ""}, {"ok/first.txt", good.data}};
  // Dropping the last 30 bytes cuts into the end of the archive, so its table of contents cannot
  // be found.
  rows.push_back({"cut short in its table", b.bytes.substr(0, b.bytes.size() - 30),
                  kExitDamagedArchive, "table of contents", nothing});
  rows.push_back({"stub only", "MZ", kExitDamagedArchive, "table of contents", nothing});
  rows.push_back({"central header spoiled", Spoil(b, b.directoryStart), kExitDamagedArchive,
                  "table of contents", nothing});
  rows.push_back({"directory offset wrong", Spoil(b, b.endStart + 16, 0x7F), kExitDamagedArchive,
                  "The archive is damaged", nothing});
  rows.push_back({"stored data spoiled", Spoil(b, second + 100), kExitDamagedArchive,
                  "\"second.bin\" does not match its CRC-32", firstOnly});
  // Stepping back 10 bytes, the length of "second.bin", and then 30, the size of the fixed local
  // header, puts the flipped byte inside that entry's local header.
  rows.push_back({"local header spoiled", Spoil(b, second - 10 - 30), kExitDamagedArchive,
                  "\"second.bin\"", firstOnly});

  // 70000 repeated bytes plus a tail deflate well, so a flipped byte at offset 5 lands in the
  // compressed stream and not in plain data.
  ziptest::Built d = with(Item{"second.txt", std::string(70000, 'c') + "tail"});
  rows.push_back({"deflated data spoiled", Spoil(d, d.dataStart[1] + 5, 0x3C), kExitDamagedArchive,
                  "\"second.txt\"", firstOnly});
  // The table says the second entry is shorter than its data: more comes out than promised.
  ziptest::Built small = d;
  const std::size_t centralSecond =
      small.bytes.find(std::string("PK\x01\x02", 4), small.directoryStart + 1);
  small.bytes[centralSecond + 24] = 10;  // uncompressed size, low byte
  small.bytes[centralSecond + 25] = 0;
  small.bytes[centralSecond + 26] = 0;
  rows.push_back({"more data than its size", small.bytes, kExitDamagedArchive,
                  "\"second.txt\" holds more data", firstOnly});
  ziptest::Built cut = d;
  const std::size_t packedAt =
      cut.bytes.find(std::string("PK\x01\x02", 4), cut.directoryStart + 1) + 20;
  cut.bytes[packedAt] = 8;  // compressed size 8: the deflate stream ends early
  cut.bytes[packedAt + 1] = 0;
  rows.push_back(
      {"data cut short", cut.bytes, kExitDamagedArchive, "\"second.txt\" is cut short", firstOnly});
  return rows;
}

// Every crafted row is run with both switches on, so overwriting is never what stops a write.
TEST_F(ExtractTest, CraftedArchivesAreRefusedOrStoppedWithNothingHalfWritten) {
  for (const Crafted& c : CraftedArchives()) {
    SCOPED_TRACE(c.what);
    fs::remove_all(target_);
    Outcome out = Run(c.archive, true, true);
    EXPECT_EQ(out.code, c.code) << out.message;
    EXPECT_NE(out.message.find(c.named), std::string::npos) << out.message;
    // The listing covers the whole target, so a temporary file left behind would also fail this
    // check.
    EXPECT_EQ(Listing(target_), c.left);  // no temporary file either
  }
  // "../evil.txt" resolved against the target would land here; it must not exist after all the
  // rows.
  EXPECT_FALSE(fs::exists(root_ / "evil.txt"));
}

TEST_F(ExtractTest, UnwritableTargetIsReportedByName) {
  Put(root_ / "plainfile", "x");
  // The target lies below a plain file, so no level past root_ can be made.
  target_ = root_ / "plainfile" / "target";
  Outcome out = Run(Sample(), true, true);
  EXPECT_EQ(out.code, kExitWriteFailed);
  // The first level that cannot be made is named: here a file stands in its place.
  EXPECT_NE(out.message.find("Cannot create the folder " + (root_ / "plainfile").string()),
            std::string::npos)
      << out.message;

  target_ = root_ / "target";
  // A file named "bin" blocks the folder the first entry needs.
  Put(target_ / "bin", "a file where a folder belongs");
  out = Run(Sample(), true, true);
  EXPECT_EQ(out.code, kExitWriteFailed);
  EXPECT_NE(out.message.find("Cannot create the folder"), std::string::npos) << out.message;

  fs::remove_all(target_);
  // With directories off, top.txt is the last of the three entries, so app.exe and readme.txt are
  // written before the failure.
  fs::create_directories(target_ / "top.txt");  // a folder where a file belongs
  out = Run(Sample(), false, true);
  EXPECT_EQ(out.code, kExitWriteFailed);
  EXPECT_NE(out.message.find("Cannot write the file"), std::string::npos) << out.message;
  EXPECT_TRUE(fs::is_directory(target_ / "top.txt"));
  EXPECT_EQ(Listing(target_).size(), 3u);  // app.exe, readme.txt and the folder: no leftovers
}

// A folder below the target that is a link is never written through, wherever it leads.
TEST_F(ExtractTest, ALinkBelowTheTargetIsRefusedAndNothingGoesThroughIt) {
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directories(target_ / "doc");
  // "bin" is a link to a folder outside the target; writing bin/app.exe through it would put a
  // file there.
  fs::create_directory_symlink(elsewhere, target_ / "bin");
  Outcome out = Run(Sample(), true, true);
  EXPECT_EQ(out.code, kExitRefusedEntry);
  EXPECT_NE(out.message.find(target_.string() + "\\bin is a link"), std::string::npos)
      << out.message;
  EXPECT_TRUE(fs::is_empty(elsewhere));
  // A deeper path through the same link must be refused as well, not only a file directly in it.
  out = Run(ziptest::Build({{"bin/sub/x.txt", "X"}}).bytes, true, true);  // would make sub there
  EXPECT_EQ(out.code, kExitRefusedEntry);
  EXPECT_TRUE(fs::is_empty(elsewhere));

  fs::remove(target_ / "bin");
  fs::create_directories(target_ / "bin");
  // A link two levels down, below a real folder, is checked too.
  fs::create_directory_symlink(elsewhere, target_ / "doc" / "deeper");
  out = Run(ziptest::Build({{"doc/deeper/x.txt", "X"}}).bytes, true, true);
  EXPECT_EQ(out.code, kExitRefusedEntry);
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(ExtractTest, ProgressMovesWithBytesAndStopsMidFileLeavingNothingOfIt) {
  // 1 << 20 is 1048576 bytes; total is 3 + 1048576 + 1 = 1048580 across the three files.
  const std::string big(1 << 20, 'x');  // four chunks
  std::string archive =
      ziptest::Build({{"small.txt", "abc"}, {"big.bin", big}, {"after.txt", "z"}}).bytes;
  std::vector<std::pair<std::string, std::uint64_t>> seen;
  Outcome out = Run(archive, true, true,
                    [&](const std::string& path, std::uint64_t done, std::uint64_t total) {
                      EXPECT_EQ(total, 3u + big.size() + 1);
                      seen.emplace_back(path, done);
                      // Returning false stops the run; this happens once done reaches 3 + 524288,
                      // half way through big.bin, after small.txt is already whole.
                      return done < 3 + big.size() / 2;
                    });
  EXPECT_EQ(out.code, kExitStopped);
  EXPECT_NE(out.message.find("big.bin"), std::string::npos) << out.message;
  ASSERT_GE(seen.size(), 4u);
  // The reported byte counts must never go backwards across calls.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].second, seen[i - 1].second);
  EXPECT_EQ(seen.back().first, "big.bin");
  EXPECT_GT(seen.back().second, 3u);
  EXPECT_LT(seen.back().second, 3u + big.size());
  // Only small.txt may remain: the half-written big.bin is gone, and after.txt was never begun.
  EXPECT_EQ(Listing(target_), (Tree{{"small.txt", "abc"}}));
}

// Two offset modes times three end-record forms give six runs, each behind a 4096-byte stub, and
// each must extract both entries.
TEST_F(ExtractTest, ZipSixtyFourRecordsAndUnfixedStubOffsetsAreRead) {
  Item wide{"bin/wide.bin", std::string(100000, 'w')};
  wide.zip64 = true;
  Item stored{"stored.txt", "plain", 0};
  stored.zip64 = true;
  struct EndRecords {
    bool zip64End, exactClassic;
  };
  // fixOffsets chooses whether the writer adjusts offsets for the stub; with false they are
  // counted from the start of the archive data, not the file.
  for (bool fixOffsets : {true, false}) {
    // ZIP64 end records with 0xFFFF... in the classic one, with its real values, or none.
    for (EndRecords end : {EndRecords{true, false}, {true, true}, {false, false}}) {
      SCOPED_TRACE(::testing::Message() << "fixed=" << fixOffsets << " zip64End=" << end.zip64End
                                        << " exactClassic=" << end.exactClassic);
      fs::remove_all(target_);
      std::string archive = ziptest::Build({wide, stored}, std::string(4096, 'S'), fixOffsets,
                                           end.zip64End, "", end.exactClassic)
                                .bytes;
      Outcome out = Run(archive, true, true);
      ASSERT_EQ(out.code, kExitSuccess) << out.message;
      EXPECT_EQ(Listing(target_),
                (Tree{{"bin/", ""}, {"bin/wide.bin", wide.data}, {"stored.txt", "plain"}}));
    }
  }
}

TEST_F(ExtractTest, ModificationTimesAreRestored) {
  Item utc{"utc.txt", "u"};
  // An explicit Unix time must come back exactly as the file's modification time.
  utc.unixTime = 1700000000;
  Item dos{"dos.txt", "d"};  // 2024-06-15 13:30:10 local time
  // dos.txt has no Unix time, so its DOS date and time are read as local time and compared field
  // by field below.
  ASSERT_EQ(Run(ziptest::Build({utc, dos}).bytes, true, true).code, kExitSuccess);
  struct stat st;
  ASSERT_EQ(stat((target_ / "utc.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1700000000);
  ASSERT_EQ(stat((target_ / "dos.txt").c_str(), &st), 0);
  std::tm local{};
  time_t t = st.st_mtime;
  localtime_r(&t, &local);
  EXPECT_EQ(std::vector<int>({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                              local.tm_min, local.tm_sec}),
            std::vector<int>({2024, 6, 15, 13, 30, 10}));
}

// A command line and what ParseCommandLine must make of it; target and the switches matter only
// when ok is true.
struct CommandCase {
  const char* line;
  bool ok;
  std::string target;
  bool directories, overwrite, quiet;
};

// The first word is the program name and is skipped; the target comes next, quoted when it holds
// spaces, and the switch words match in any case.
TEST(CommandLine, TargetFirstThenSwitchWords) {
  const CommandCase cases[] = {
      {"zip C:\\Vellmar2\\ -directories -overwrite", true, "C:\\Vellmar2\\", true, true, false},
      {"\"C:\\media\\zip.exe\"  D:\\x  -OVERWRITE", true, "D:\\x", false, true, false},
      {"zip \"C:\\My Dir\\\" -Directories", true, "C:\\My Dir\\", true, false, false},
      {"zip C:\\x", true, "C:\\x", false, false, false},
      {"zip C:\\x -directories -overwrite -quiet", true, "C:\\x", true, true, true},
      {"zip C:\\x -QUIET -overwrite", true, "C:\\x", false, true, true},
      {"zip", false, "", false, false, false},
      {"zip -overwrite", false, "", false, false, false},
      {"zip C:\\x -recurse", false, "", false, false, false},
      {"zip C:\\x D:\\y", false, "", false, false, false},
      // A misuse in a quiet run is still told quietly.
      {"zip -quiet", false, "", false, false, true},
      {"zip C:\\x -quiet -recurse", false, "", false, false, true},
      {"zip C:\\x -quiet-", false, "", false, false, false},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.line);
    Options o;
    std::string error;
    ASSERT_EQ(ParseCommandLine(c.line, o, error), c.ok);
    // quiet is checked even on failure, since a misuse in a quiet run must still be reported
    // quietly; "-quiet-" is not the switch, so it stays false.
    EXPECT_EQ(o.quiet, c.quiet);
    if (!c.ok) {
      // Every failure carries the usage text.
      EXPECT_NE(error.find("Usage: zip"), std::string::npos);
      continue;
    }
    EXPECT_EQ(o.target, c.target);
    EXPECT_EQ(o.directories, c.directories);
    EXPECT_EQ(o.overwrite, c.overwrite);
  }
}

struct QuietLineCase {
  std::string message, line;
};

// Each CR, LF or CR LF pair becomes a single space, and the line always gets the "zip: " prefix
// and a closing CR LF, even for an empty message.
TEST(CommandLine, AQuietFailureIsOneLine) {
  const QuietLineCase cases[] = {
      {"Cannot write the file C:\\x\\a.txt\r\nAccess denied.",
       "zip: Cannot write the file C:\\x\\a.txt Access denied.\r\n"},
      {"a\nb\rc", "zip: a b c\r\n"},
      {"", "zip: \r\n"},
  };
  for (const QuietLineCase& c : cases) EXPECT_EQ(QuietLine(c.message), c.line);
}

}  // namespace
}  // namespace vzip
