/*
 * Tests BuildMedia and WriteReleaseZip on a scratch tree that SetUp fills: a product with names
 * beyond ASCII, empty folders and a 0-byte file, two system files, a UTF-8 agreement, and small
 * files for setup.exe and the stub. One test builds a whole media and extracts zip.exe back to
 * compare it with the product; one runs a table of spoiled inputs, each to be refused with a given
 * phrase and no output; one checks that a refused rebuild keeps the old media; one checks the
 * release ZIP's order and that it has the same bytes for two builds. The 7z and unzip programs
 * must be on the path.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "tools/mklnk/shelllink.h"
#include "tools/mkmedia/build_media.h"
#include "tools/mkmedia/release_zip.h"
#include "tools/mkmedia/run_tool.h"
#include "tools/test_tree.h"
#include "tools/zip/posix_disk.h"

namespace fs = std::filesystem;

namespace media {
namespace {

using testtree::Listing;
using testtree::Put;
using testtree::Slurp;
using testtree::Tree;

// A product with what trips archivers up: names beyond ASCII, empty folders, a 0-byte file,
// data that does not compress.
const Tree kProduct = {{"Ünïcödé/", ""},
                       {"Ünïcödé/größe €.txt", "Grüße\r\n"},
                       {"empty/", ""},
                       {"empty/deeper/", ""},
                       {"zero.dat", ""},
                       {"bin/", ""},
                       {"bin/app.exe", std::string("MZ\x90\x00\x03", 5) + std::string(9000, 'q')},
                       {"日本語.txt", "にほんご"}};

class MkMedia : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testtree::Scratch("mkmedia");
    // in_ is reset because the refusal test calls SetUp again for each case, with no TearDown in
    // between.
    in_ = MediaInput{};
    testtree::Make(root_ / "product", kProduct);
    Put(root_ / "sys/velrt20.dll", "MZ runtime");
    Put(root_ / "sys/velgfx20.dll", "MZ graphics");
    // LF and CR LF mixed, with é: the expected eula.txt is "Terms\r\nR\xE9sum\xE9\r\nEnd\r\n".
    Put(root_ / "agreement.txt", "Terms\nRésumé\r\nEnd\n");  // UTF-8, mixed line ends
    Put(root_ / "setup.exe", "MZ setup");
    Put(root_ / "stub.exe", "MZ stub");
    in_.product = (root_ / "product").string();
    // The é is in Windows-1252, so the title passes and setup.inf holds it as the byte E9.
    in_.title = "Vellmar Développement 2.0";
    in_.installDir = "C:\\Vellmar2\\";
    in_.systemFiles = {(root_ / "sys/velrt20.dll").string(), (root_ / "sys/velgfx20.dll").string()};
    in_.agreement = (root_ / "agreement.txt").string();
    in_.links[0] = {"C:\\Vellmar2\\bin\\app.exe", "The app", "C:\\Vellmar2\\bin"};
    // Shortcut 2 leaves its description and working folder empty, as both are optional.
    in_.links[1] = {"C:\\Vellmar2\\bin\\tool.exe", "", ""};
    in_.setupExe = (root_ / "setup.exe").string();
    in_.zipStub = (root_ / "stub.exe").string();
    out_ = root_ / "media";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Names in root_ that a build left beside the output.
  std::vector<std::string> Leftovers() const {
    // Working folders beside out_ are recognised by the prefix "media."; the dot keeps out_
    // itself, "media", from matching.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root_))
      if (e.path().filename().string().rfind("media.", 0) == 0)
        names.push_back(e.path().filename().string());
    return names;
  }

  fs::path root_, out_;
  MediaInput in_;
};

TEST_F(MkMedia, WritesACompleteMediaWhoseArchiveGivesBackTheProduct) {
  // With key left empty, the expected product.txt holds only the version and publisher lines, and
  // "Süd" stays UTF-8 there while setup.inf is Windows-1252.
  in_.version = "2.0.1";
  in_.publisher = "Vellmar Süd";
  std::string error;
  ASSERT_TRUE(BuildMedia(in_, out_.string(), error)) << error;
  Tree media = Listing(out_);
  std::vector<std::string> names;
  for (const auto& [name, content] : media) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"eula.txt", "product.txt", "setup.exe", "setup.inf",
                                             "velgfx20.dll", "vellma~1.lnk", "vellma~2.lnk",
                                             "velrt20.dll", "zip.exe"}));
  EXPECT_EQ(media["product.txt"], "version=2.0.1\r\npublisher=Vellmar Süd\r\n");
  EXPECT_EQ(media["setup.inf"],
            "Vellmar D\xE9veloppement 2.0\r\nC:\\Vellmar2\\\r\nvelrt20.dll\r\nvelgfx20.dll\r\n");
  EXPECT_EQ(media["eula.txt"], "Terms\r\nR\xE9sum\xE9\r\nEnd\r\n");
  EXPECT_EQ(media["velrt20.dll"], "MZ runtime");
  EXPECT_EQ(media["setup.exe"], "MZ setup");
  std::string why;
  std::optional<lnk::Link> link = lnk::Read(media["vellma~1.lnk"], why);
  ASSERT_TRUE(link) << why;
  EXPECT_EQ(link->target, "C:\\Vellmar2\\bin\\app.exe");
  EXPECT_EQ(link->workingDir, "C:\\Vellmar2\\bin");
  EXPECT_EQ(media["zip.exe"].substr(0, 7), "MZ stub");
  {
    int fd = open((out_ / "zip.exe").c_str(), O_RDONLY);
    vzip::FileSource archive(fd);
    // zip.exe's archive comment is the title, as the comment at the end of the line says.
    EXPECT_EQ(zipfile::ReadComment(archive), in_.title);  // zip.exe's caption
  }
  // 7z tests the archive through the shell; the path is quoted in single quotes and status 0 means
  // it passed.
  EXPECT_EQ(std::system(("7z t '" + (out_ / "zip.exe").string() + "' >/dev/null").c_str()), 0);

  // The round trip: what zip.exe writes is the product, byte for byte, folders and all.
  int fd = open((out_ / "zip.exe").c_str(), O_RDONLY);
  vzip::FileSource archive(fd);
  vzip::PosixDisk disk;
  // Extracted with vzip into installed/ and compared with kProduct, so the empty folders, the
  // 0-byte file and the names beyond ASCII must all survive the round trip.
  vzip::Outcome got =
      vzip::Extract(archive, vzip::Options{(root_ / "installed").string(), true, false}, disk);
  ASSERT_EQ(got.code, vzip::kExitSuccess) << got.message;
  EXPECT_EQ(Listing(root_ / "installed"), kProduct);
  EXPECT_TRUE(Leftovers().empty());
}

void AddSystemFile(MediaInput& in, const fs::path& root, const std::string& name) {
  Put(root / "sys" / name, "x");
  in.systemFiles.push_back((root / "sys" / name).string());
}

// The name is captured by value, so the function stays valid after the argument is gone.
std::function<void(MediaInput&, const fs::path&)> WithSystemFile(std::string name) {
  return [name](MediaInput& in, const fs::path& root) { AddSystemFile(in, root, name); };
}

// what labels the trace, spoil changes the fresh input or tree, and says is a phrase the error
// must contain.
struct Refusal {
  const char* what;
  std::function<void(MediaInput&, const fs::path& root)> spoil;
  std::string says;
};

TEST_F(MkMedia, RefusesWhatSetupWouldRefuseOrMisreadAndLeavesNoMedia) {
  const Refusal cases[] = {
      {"52 system files",
       [](MediaInput& in, const fs::path& root) {
         // 50 more names plus the 2 from SetUp make 52, one over the limit of 51.
         for (int i = 0; i < 50; ++i) AddSystemFile(in, root, "f" + std::to_string(i) + ".dll");
       },
       "at most 51"},
      {"device name", WithSystemFile("con.dll"), "\"con.dll\" is not a plain"},
      {"name with a colon", WithSystemFile("a:b.dll"), "\"a:b.dll\" is not a plain"},
      {"trailing dot", WithSystemFile("lib."), "\"lib.\" is not a plain"},
      {"name outside the code page", WithSystemFile("日本.dll"), "not a plain"},
      {"name the media uses", WithSystemFile("SETUP.EXE"), "used twice or by the media"},
      {"missing system file",
       [](MediaInput& in, const fs::path& root) {
         // The path is added without creating the file, so only the file-system part of Check can
         // catch it.
         in.systemFiles.push_back((root / "sys/gone.dll").string());
       },
       "gone.dll\" is missing"},
      {"missing agreement", [](MediaInput& in, const fs::path&) { in.agreement += ".gone"; },
       "agreement file"},
      {"missing stub", [](MediaInput& in, const fs::path&) { in.zipStub += ".gone"; },
       "archive stub"},
      {"missing product", [](MediaInput& in, const fs::path&) { in.product += ".gone"; },
       "product folder"},
      {"line break in the title", [](MediaInput& in, const fs::path&) { in.title = "A\r\nB"; },
       "line break"},
      {"line break in the directory",
       [](MediaInput& in, const fs::path&) { in.installDir = "C:\\A\nB\\"; }, "line break"},
      {"blank in the directory",
       [](MediaInput& in, const fs::path&) { in.installDir = "C:\\Program Files\\X\\"; }, "blanks"},
      {"line break in the version", [](MediaInput& in, const fs::path&) { in.version = "2.0\n"; },
       "The version"},
      {"title outside the code page", [](MediaInput& in, const fs::path&) { in.title = "Ω 2.0"; },
       "Windows-1252"},
      {"binary agreement",
       [](MediaInput&, const fs::path& root) {
         Put(root / "agreement.txt", std::string("MZ\x90\x00\x03\x00", 6));
       },
       "not text"},
      {"shortcut without a drive",
       [](MediaInput& in, const fs::path&) { in.links[1].target = "bin\\tool.exe"; }, "Shortcut 2"},
      {"product name zip.exe refuses",
       [](MediaInput&, const fs::path& root) { Put(root / "product/aux.txt", "x"); },
       "\"aux.txt\""},
      {"product names differing in case",
       [](MediaInput&, const fs::path& root) { Put(root / "product/BIN/APP.EXE", "x"); }, "twice"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs again so each case spoils the good input and not what the case before left.
    SetUp();
    c.spoil(in_, root_);
    std::string error;
    EXPECT_FALSE(BuildMedia(in_, out_.string(), error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // out_ was never built in this test, so a refused build must leave it absent and leave no
    // working folder beside it.
    EXPECT_FALSE(fs::exists(out_));
    EXPECT_TRUE(Leftovers().empty());
  }
}

TEST_F(MkMedia, ARefusedBuildKeepsThePreviousMedia) {
  std::string error;
  ASSERT_TRUE(BuildMedia(in_, out_.string(), error)) << error;
  const Tree before = Listing(out_);
  // A line break makes setup.inf refuse the title, so the build fails after a good one has run.
  in_.title = "Two\nlines";
  EXPECT_FALSE(BuildMedia(in_, out_.string(), error));
  EXPECT_EQ(Listing(out_), before);
  in_.title = "Second edition";
  ASSERT_TRUE(BuildMedia(in_, out_.string(), error)) << error;
  // "Second edition" is 14 bytes; with CR LF that makes the 16 compared.
  EXPECT_EQ(Slurp(out_ / "setup.inf").substr(0, 16), "Second edition\r\n");
  EXPECT_TRUE(Leftovers().empty());
}

// The release ZIP of two builds of one media whose files differ in time and mode.
TEST_F(MkMedia, TheReleaseZipIsTheMediaWithSetupFirstAndTheSameBytesEachTime) {
  in_.version = "2.0.0.0";
  EXPECT_EQ(DefaultReleaseName(in_.version), "vellmar-2.0.0.0.zip");
  std::string error, output;
  ASSERT_TRUE(BuildMedia(in_, out_.string(), error)) << error;
  ASSERT_TRUE(WriteReleaseZip(out_.string(), (root_ / "first.zip").string(), error)) << error;
  ASSERT_TRUE(BuildMedia(in_, (root_ / "again").string(), error)) << error;
  // A different time on setup.exe and mode 0600 on eula.txt make the second folder differ from the
  // first; equal ZIPs then show each entry gets one fixed time and mode.
  const struct timespec other[2] = {{1700000000, 0}, {1700000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (root_ / "again/setup.exe").c_str(), other, 0), 0);
  ASSERT_EQ(chmod((root_ / "again/eula.txt").c_str(), 0600), 0);
  ASSERT_TRUE(WriteReleaseZip((root_ / "again").string(), (root_ / "second.zip").string(), error))
      << error;
  EXPECT_EQ(Slurp(root_ / "first.zip"), Slurp(root_ / "second.zip"));

  // unzip -Z1 lists names in archive order: setup.exe first, then the rest sorted by name.
  ASSERT_EQ(RunTool({"unzip", "-Z1", (root_ / "first.zip").string()}, {}, output), 0) << output;
  EXPECT_EQ(
      output,
      "setup.exe\neula.txt\nproduct.txt\nsetup.inf\nvelgfx20.dll\nvellma~1.lnk\nvellma~2.lnk\n"
      "velrt20.dll\nzip.exe\n");
  // Standard tools give back the media byte for byte.
  ASSERT_EQ(
      RunTool({"unzip", "-q", (root_ / "first.zip").string(), "-d", (root_ / "unzipped").string()},
              {}, output),
      0)
      << output;
  // Extracted by a standard tool, the ZIP must give back the media folder exactly.
  EXPECT_EQ(Listing(root_ / "unzipped"), Listing(out_));
  std::vector<std::string> beside;  // nothing left over beside the ZIPs
  // Only the inputs, the two media folders, the ZIPs and unzipped/ may be there; anything else was
  // left behind by a build.
  for (const auto& e : fs::directory_iterator(root_)) beside.push_back(e.path().filename());
  std::sort(beside.begin(), beside.end());
  EXPECT_EQ(beside,
            (std::vector<std::string>{"again", "agreement.txt", "first.zip", "media", "product",
                                      "second.zip", "setup.exe", "stub.exe", "sys", "unzipped"}));
}

}  // namespace
}  // namespace media
