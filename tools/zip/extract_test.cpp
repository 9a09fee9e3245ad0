#include "tools/zip/extract.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/zip/posix_disk.h"

namespace fs = std::filesystem;

namespace vzip {
namespace {

using Tree = std::map<std::string, std::string>;  // relative path -> content

class ExtractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("vzip-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    target_ = root_ / "target";
  }
  void TearDown() override { fs::remove_all(root_); }

  static std::string Image(const std::vector<FileEntry>& files) {
    return AppendPayload("MZ-stub-bytes", BuildPayload(files));
  }
  static std::string Sample() {
    return Image({{"bin/app.exe", "APP"}, {"doc/readme.txt", "README"}, {"top.txt", "TOP"}});
  }
  static void Put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // Every regular file under the target with its content; folders show as "name/".
  Tree Listing() const {
    Tree t;
    if (!fs::exists(target_)) return t;
    for (const auto& e : fs::recursive_directory_iterator(target_)) {
      std::string rel = fs::relative(e.path(), target_).generic_string();
      if (e.is_directory()) {
        t[rel + "/"] = "";
      } else {
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        t[rel] = s.str();
      }
    }
    return t;
  }
  Outcome Run(const std::string& image, bool directories, bool overwrite,
              const Progress& progress = {}) {
    Options o{target_.string(), directories, overwrite};
    return Extract(image, o, disk_, progress);
  }

  fs::path root_, target_;
  PosixDisk disk_;
};

struct SwitchCase {
  bool directories, overwrite;
  Tree expected;
};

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
    fs::remove_all(target_);
    Put(target_ / "top.txt", "OLD");
    Put(target_ / "readme.txt", "OLD");
    Put(target_ / "doc/readme.txt", "OLD");
    Outcome out = Run(Sample(), c.directories, c.overwrite);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(Listing(), c.expected);
    EXPECT_EQ(out.written + out.kept, 3u);
  }
}

TEST_F(ExtractTest, CreatesEveryMissingLevelOfTheTarget) {
  target_ = root_ / "a" / "b" / "c";
  std::string t = target_.string() + "/";
  Outcome out = Extract(Sample(), Options{t, true, true}, disk_);
  ASSERT_TRUE(out.ok) << out.message;
  EXPECT_EQ(Listing().at("bin/app.exe"), "APP");
}

TEST_F(ExtractTest, DamagedArchiveIsRefusedBeforeAnythingIsWritten) {
  const std::string good = Sample();
  ASSERT_TRUE(ReadArchive(good).ok);
  const std::size_t payloadStart = std::string("MZ-stub-bytes").size();
  std::vector<std::pair<std::string, std::string>> damaged;
  std::string flipped = good;
  flipped[payloadStart + 20] ^= 0x01;
  damaged.emplace_back("one payload bit flipped", flipped);
  damaged.emplace_back("truncated", good.substr(0, good.size() - 5));
  damaged.emplace_back("no trailer", good.substr(0, good.size() - kTrailerSize));
  damaged.emplace_back("bytes appended", good + "x");
  damaged.emplace_back("stub only", "MZ-stub-bytes");
  std::string badCount = BuildPayload({{"a.txt", "A"}});
  badCount[4] = 2;  // claims two entries, holds one; checksum made to match
  damaged.emplace_back("entry count too high", AppendPayload("MZ", badCount));
  for (const auto& [what, image] : damaged) {
    SCOPED_TRACE(what);
    Outcome out = Run(image, true, true);
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.message.find("Nothing was written."), std::string::npos) << out.message;
    EXPECT_FALSE(fs::exists(target_));
  }
}

TEST_F(ExtractTest, HostileNamesAreRefusedBeforeAnythingIsWritten) {
  const char* hostile[] = {
      "../evil.txt", "/etc/evil", "C:/evil.txt", "C:evil.txt", "a/../../evil", "a\\..\\evil",
      "a//b.txt",    "",          "con",         "nul.txt",    "bin/LPT1",     "x:stream",
      "trail.",      "blank ",    "a/./b",       "a?b",        "tab\there"};
  for (const char* name : hostile) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsSafeName(name));
    Outcome out = Run(Image({{"good.txt", "G"}, {name, "EVIL"}}), true, true);
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(fs::exists(target_));
  }
  EXPECT_FALSE(fs::exists(root_.parent_path() / "evil.txt"));
  for (const char* fine : {"bin/vellmar.exe", "a b/c d.txt", "console.txt", "com10", ".hidden"})
    EXPECT_TRUE(IsSafeName(fine)) << fine;
}

TEST_F(ExtractTest, NamesDifferingOnlyInCaseAreRefused) {
  Outcome out = Run(Image({{"Doc/A.txt", "1"}, {"doc/a.TXT", "2"}}), true, true);
  EXPECT_FALSE(out.ok);
  EXPECT_FALSE(fs::exists(target_));
}

TEST_F(ExtractTest, UnwritableTargetIsReportedByName) {
  Put(root_ / "plainfile", "x");
  target_ = root_ / "plainfile" / "target";
  Outcome out = Run(Sample(), true, true);
  EXPECT_FALSE(out.ok);
  // The first level that cannot be made is named: here a file stands in its place.
  EXPECT_NE(out.message.find("Cannot create the folder " + (root_ / "plainfile").string()),
            std::string::npos)
      << out.message;

  target_ = root_ / "target";
  Put(target_ / "bin", "a file where a folder belongs");
  out = Run(Sample(), true, true);
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.message.find("Cannot create the folder"), std::string::npos) << out.message;

  fs::remove_all(target_);
  fs::create_directories(target_ / "top.txt");  // a folder where a file belongs
  out = Run(Sample(), false, true);
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.message.find("Cannot write the file"), std::string::npos) << out.message;
  EXPECT_TRUE(fs::is_directory(target_ / "top.txt"));
}

TEST_F(ExtractTest, ProgressNamesEachFileAndCanStop) {
  std::vector<std::string> seen;
  Outcome out =
      Run(Sample(), true, true, [&](const std::string& path, std::size_t i, std::size_t n) {
        seen.push_back(path + "@" + std::to_string(i) + "/" + std::to_string(n));
        return i < 1;  // stop before the second file
      });
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(seen, (std::vector<std::string>{"bin\\app.exe@0/3", "doc\\readme.txt@1/3"}));
  EXPECT_EQ(Listing(), (Tree{{"bin/", ""}, {"bin/app.exe", "APP"}}));
}

struct CommandCase {
  const char* line;
  bool ok;
  std::string target;
  bool directories, overwrite;
};

TEST(CommandLine, TargetFirstThenSwitchWords) {
  const CommandCase cases[] = {
      {"zip C:\\Vellmar2\\ -directories -overwrite", true, "C:\\Vellmar2\\", true, true},
      {"\"C:\\media\\zip.exe\"  D:\\x  -OVERWRITE", true, "D:\\x", false, true},
      {"zip \"C:\\My Dir\\\" -Directories", true, "C:\\My Dir\\", true, false},
      {"zip C:\\x", true, "C:\\x", false, false},
      {"zip", false, "", false, false},
      {"zip -overwrite", false, "", false, false},
      {"zip C:\\x -recurse", false, "", false, false},
      {"zip C:\\x D:\\y", false, "", false, false},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.line);
    Options o;
    std::string error;
    ASSERT_EQ(ParseCommandLine(c.line, o, error), c.ok);
    if (!c.ok) {
      EXPECT_NE(error.find("Usage: zip"), std::string::npos);
      continue;
    }
    EXPECT_EQ(o.target, c.target);
    EXPECT_EQ(o.directories, c.directories);
    EXPECT_EQ(o.overwrite, c.overwrite);
  }
}

}  // namespace
}  // namespace vzip
