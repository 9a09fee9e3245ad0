// The media format: setup.inf as setup.exe reads it and as the writer writes it, product.txt
// both ways.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "mediaformat/code_page.h"
#include "mediaformat/product_info.h"
#include "mediaformat/setup_inf.h"
#include "platform/textfile.h"

namespace mediaformat {
namespace {

namespace fs = std::filesystem;

// A scratch folder as the current directory, as the media folder is for setup.exe.
class MediaFormat : public ::testing::Test {
 protected:
  // Each test gets a fresh folder from mkdtemp as its current directory, because the readers under
  // test take bare names relative to it.
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "mediaformat-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    oldCwd_ = fs::current_path();
    fs::current_path(dir_);
  }
  // The old directory is restored before the folder is removed, so later tests do not run inside a
  // deleted folder.
  void TearDown() override {
    fs::current_path(oldCwd_);
    fs::remove_all(dir_);
  }

  // Binary mode keeps CR LF and 8-bit bytes exactly as given, with no line-end translation.
  static void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // Writes the bytes as setup.inf and reads them back through a plain TextReader, the same way
  // setup.exe reads the media.
  static err::Code Read(const std::string& bytes, SetupInf& inf) {
    Put("setup.inf", bytes);
    files::TextReader in;
    return ReadSetupInf(in, "setup.inf", inf);
  }

  fs::path dir_, oldCwd_;
};

// Names(2) gives "f0.dll\r\nf1.dll\r\n". NameList(2) gives the same names without line ends, as
// the reader should return them.
std::string Names(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "f" + std::to_string(i) + ".dll\r\n";
  return s;
}

std::vector<std::string> NameList(int n) {
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back("f" + std::to_string(i) + ".dll");
  return names;
}

TEST_F(MediaFormat, SetupInfIsReadAsSetupReadsIt) {
  struct Case {
    const char* what;
    std::string bytes;
    err::Code code;
    std::string title, installDir;
    std::vector<std::string> systemFiles;
  };
  // The 51 and 52 cases straddle kMaxSystemFiles, because the reader checks the count before each
  // further line. "T\nD\ra.dll\r\n\r\nb.dll" splits into T, D, a.dll, an empty name and b.dll. A
  // last line without a line end still counts.
  const Case cases[] = {
      {"empty", "", err::kInputPastEnd, "", "", {}},
      {"title only", "Title only\r\n", err::kInputPastEnd, "", "", {}},
      {"no last line end", "Title\r\nC:\\Dir\\", err::kOk, "Title", "C:\\Dir\\", {}},
      {"no system files", "Title\r\nC:\\Dir\\\r\n", err::kOk, "Title", "C:\\Dir\\", {}},
      {"one name", "T\r\nD\r\n" + Names(1), err::kOk, "T", "D", NameList(1)},
      {"51 names", "T\r\nD\r\n" + Names(51), err::kOk, "T", "D", NameList(51)},
      {"52 names", "T\r\nD\r\n" + Names(52), err::kSubscriptOutOfRange, "", "", {}},
      {"LF, lone CR, a blank line is a name",
       "T\nD\ra.dll\r\n\r\nb.dll",
       err::kOk,
       "T",
       "D",
       {"a.dll", "", "b.dll"}},
      {"lines are taken verbatim",
       "  Title \t\r\n C:\\Vellmar2\\ \r\n name with blanks \r\n",
       err::kOk,
       "  Title \t",
       " C:\\Vellmar2\\ ",
       {" name with blanks "}},
      {"8-bit text is decoded from the code page",
       "Caf\xe9 \x80 \x93x\x94\r\nC:\\\r\n",
       err::kOk,
       "Caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d",
       "C:\\",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupInf inf;
    // A failing case stops after its code is checked, because the reader's output is complete only
    // on success.
    ASSERT_EQ(Read(c.bytes, inf), c.code);
    if (c.code != err::kOk) continue;
    EXPECT_EQ(inf.title, c.title);
    EXPECT_EQ(inf.installDir, c.installDir);
    EXPECT_EQ(inf.systemFiles, c.systemFiles);
  }
}

// Opening must fail both for an absent file and for a directory of that name. The exact code is
// not pinned down.
TEST_F(MediaFormat, AMissingSetupInfOrADirectoryOfItsNameCannotBeRead) {
  files::TextReader in;
  SetupInf inf;
  EXPECT_NE(ReadSetupInf(in, "setup.inf", inf), err::kOk);
  fs::create_directory("setup.inf");
  EXPECT_NE(ReadSetupInf(in, "setup.inf", inf), err::kOk);
}

// Reads the file as usual, but the read after `failAfter` bytes fails.
class FailingReader : public files::TextReader {
 public:
  explicit FailingReader(std::size_t failAfter) : left_(failAfter) {}

 protected:
  // Each chunk is capped at what is left before the cut, so the reader gets exactly failAfter
  // bytes. The next chunk read then fails with kDeviceIO.
  err::Code ReadChunk(char* buf, std::size_t n, std::size_t& got) override {
    if (left_ == 0) return err::kDeviceIO;
    err::Code code = TextReader::ReadChunk(buf, n < left_ ? n : left_, got);
    left_ -= got;
    return code;
  }

 private:
  std::size_t left_;
};

// The file holds 20 bytes, so the cut runs from 0 to 20, 21 runs in all. Each run must return
// kDeviceIO, whether the failure hits the title, the directory, a name or the end-of-file test.
TEST_F(MediaFormat, AReadErrorIsAFailureWhereverItHappens) {
  const std::string bytes = "T\r\nD\r\na.dll\r\nb.dll\r\n";
  Put("setup.inf", bytes);
  // Every cut, the last one included: there the error meets the end-of-file test.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    FailingReader in(cut);
    SetupInf inf;
    EXPECT_EQ(ReadSetupInf(in, "setup.inf", inf), err::kDeviceIO);
  }
}

// Round trip: UTF-8 in, Windows-1252 on disk, UTF-8 again. The last case writes all 51 names the
// reader accepts, and the blank and padded names check that lines are kept verbatim.
TEST_F(MediaFormat, WrittenSetupInfIsWindows1252WithCrLfAndReadsBackTheSame) {
  const SetupInf cases[] = {
      {"Vellmar D\xC3\xA9veloppement 2.0", "C:\\Vellmar2\\", {"velrt20.dll", "velgfx20.dll"}},
      {"\xE2\x82\xAC \xE2\x80\x9Cquoted\xE2\x80\x9D", "C:\\D\\", {}},
      {"T", "C:\\D\\", {"", " blanks kept ", "x.dll"}},
      {"T", "C:\\D\\", NameList(51)},
  };
  for (const SetupInf& inf : cases) {
    SCOPED_TRACE(inf.title);
    std::string bytes;
    ASSERT_TRUE(WriteSetupInf(inf, bytes));
    SetupInf back;
    ASSERT_EQ(Read(bytes, back), err::kOk);
    EXPECT_EQ(back.title, inf.title);
    EXPECT_EQ(back.installDir, inf.installDir);
    EXPECT_EQ(back.systemFiles, inf.systemFiles);
  }
  std::string bytes;
  // The first case's bytes are also compared literally: its two-byte UTF-8 character becomes the
  // one byte E9, and every line ends in CR LF.
  ASSERT_TRUE(WriteSetupInf(cases[0], bytes));
  EXPECT_EQ(bytes,
            "Vellmar D\xE9veloppement 2.0\r\nC:\\Vellmar2\\\r\nvelrt20.dll\r\nvelgfx20.dll\r\n");
}

TEST_F(MediaFormat, TheWriterRefusesWhatWindows1252Lacks) {
  // Each case has exactly one line the writer must refuse: a character with no Windows-1252 byte,
  // an embedded NUL (byte 0 has no table entry), or bytes that are not UTF-8.
  const SetupInf cases[] = {
      {"\xCE\xA9 2.0", "C:\\D\\", {}},                  // Greek
      {"T", "C:\\\xE6\x97\xA5\\", {}},                  // CJK
      {"T", "C:\\D\\", {"a.dll", "\xE6\x97\xA5.dll"}},  // in a name
      {"T", "C:\\D\\", {std::string("nul\0.dll", 8)}},  // NUL
      {"T\xE9", "C:\\D\\", {}},                         // not UTF-8
  };
  for (const SetupInf& inf : cases) {
    std::string bytes;
    EXPECT_FALSE(WriteSetupInf(inf, bytes)) << ::testing::PrintToString(bytes);
  }
}

// What setup reads (the file layer's code page) the writer writes back byte for byte.
TEST_F(MediaFormat, EveryByteButALineBreakReadsBackToItself) {
  // The title holds 253 bytes: every value from 1 to 255 except CR and LF, which would end the
  // line. Byte 0 is left out because the writer's table has none.
  std::string title;
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != '\n') title += static_cast<char>(b);
  SetupInf back;
  ASSERT_EQ(Read(title + "\r\nD\r\n", back), err::kOk);
  std::string again;
  ASSERT_TRUE(ToCodePage(back.title, again));
  EXPECT_EQ(again, title);
}

TEST_F(MediaFormat, ProductInfoIsWrittenAndReadBack) {
  struct Case {
    ProductInfo written;
    std::string bytes;
    ProductInfo read;  // with the title "Vellmar 2.0"
  };
  // Empty values write no line, so the all-empty case writes nothing. Parsing with the title
  // "Vellmar 2.0" fills the missing key from that title, while a missing version or publisher
  // stays empty.
  const Case cases[] = {
      {{"", "2.0.1",
        "Vellmar S\xC3\xBC"
        "d"},
       "version=2.0.1\r\npublisher=Vellmar S\xC3\xBC"
       "d\r\n",
       {"Vellmar 2.0", "2.0.1",
        "Vellmar S\xC3\xBC"
        "d"}},
      {{"VellmarDev", "2.0.0.0", "Vellmar"},
       "key=VellmarDev\r\nversion=2.0.0.0\r\npublisher=Vellmar\r\n",
       {"VellmarDev", "2.0.0.0", "Vellmar"}},
      {{"", "", ""}, "", {"Vellmar 2.0", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(WriteProductInfo(c.written), c.bytes);
    const ProductInfo read = ParseProductInfo(c.bytes, "Vellmar 2.0");
    EXPECT_EQ(read.key, c.read.key);
    EXPECT_EQ(read.version, c.read.version);
    EXPECT_EQ(read.publisher, c.read.publisher);
  }
}

TEST_F(MediaFormat, ProductInfoTakesWhatItKnowsAndMakesTheKeyAKey) {
  struct Case {
    const char* what;
    std::string text, title;
    ProductInfo read;
  };
  // "A\\B\x01C" becomes A_B_C, because backslashes and bytes below 32 turn into underscores. A
  // title of blanks only leaves nothing after trimming and gives "Setup". A repeated name keeps
  // its last value.
  const Case cases[] = {
      {"LF lines, unknown names and lines without =",
       "# note\nvendor=X\nversion=3\npublisher=P\n",
       "Title",
       {"Title", "3", "P"}},
      {"an empty key is the title's", "key=\r\n", "Title", {"Title", "", ""}},
      {"a backslash or control character in the key",
       "key=A\\B\x01"
       "C\r\n",
       "T",
       {"A_B_C", "", ""}},
      {"the title's blanks at either end", "", "  Padded Title  ", {"Padded Title", "", ""}},
      {"a backslash in the title", "", "Dev\\Tools", {"Dev_Tools", "", ""}},
      {"a blank title", "", "   ", {"Setup", "", ""}},
      {"the last value counts", "version=1\r\nversion=2\r\n", "T", {"T", "2", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProductInfo read = ParseProductInfo(c.text, c.title);
    EXPECT_EQ(read.key, c.read.key);
    EXPECT_EQ(read.version, c.read.version);
    EXPECT_EQ(read.publisher, c.read.publisher);
  }
}

TEST_F(MediaFormat, ProductTxtIsReadFromTheMediaFolderWhenThere) {
  // Without product.txt only the title's key is filled in. Once Put writes one into the current
  // folder, its values replace the defaults.
  EXPECT_EQ(ReadProductInfo("Some Title").key, "Some Title");
  EXPECT_EQ(ReadProductInfo("Some Title").version, "");
  Put("product.txt", WriteProductInfo({"Key", "1.2", "Pub"}));
  const ProductInfo read = ReadProductInfo("Some Title");
  EXPECT_EQ(read.key, "Key");
  EXPECT_EQ(read.version, "1.2");
  EXPECT_EQ(read.publisher, "Pub");
}

}  // namespace
}  // namespace mediaformat
