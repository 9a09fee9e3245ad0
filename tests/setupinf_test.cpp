// Reading setup.inf into the install state.
#include "install/setupinf.h"

#include <gtest/gtest.h>

#include "install/state.h"
#include "platform/textfile.h"
#include "tests/fixture.h"

namespace testing_support {
namespace {

class SetupInf : public Machine {
 protected:
  // True when the read succeeded; the backdrop turns a failure into its message.
  bool Read() { return MODULE11::ReadSetupInf(state_) == err::kOk; }
};

std::string Names(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "f" + std::to_string(i) + ".dll\r\n";
  return s;
}

TEST_F(SetupInf, LimitsOfTheFile) {
  struct Case {
    std::string bytes;
    bool ok;
    int lastFile;
  };
  const Case cases[] = {
      {"", false, 0},
      {"Title only\r\n", false, 0},
      {"Title\r\nC:\\Dir\\", true, -1},
      {"Title\r\nC:\\Dir\\\r\n", true, -1},
      {"T\r\nD\r\n" + Names(1), true, 0},
      {"T\r\nD\r\n" + Names(51), true, 50},
      {"T\r\nD\r\n" + Names(52), false, 0},
      {"T\nD\ra.dll\r\n\r\nb.dll", true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes.substr(0, 40)));
    WriteMedia("setup.inf", c.bytes);
    ASSERT_EQ(Read(), c.ok);
    if (c.ok) {
      EXPECT_EQ(state_.LastFile, c.lastFile);
    }
  }
  EXPECT_EQ(state_.FileList[0], "a.dll");
  EXPECT_EQ(state_.FileList[1], "");
  EXPECT_EQ(state_.FileList[2], "b.dll");
}

TEST_F(SetupInf, LinesAreTakenVerbatim) {
  WriteMedia("setup.inf", "  Title \t\r\n C:\\Vellmar2\\ \r\n name with blanks \r\n");
  ASSERT_TRUE(Read());
  EXPECT_EQ(state_.TitleLine, "  Title \t");
  EXPECT_EQ(state_.DefaultInstallDir, " C:\\Vellmar2\\ ");
  EXPECT_EQ(state_.FileList[0], " name with blanks ");
  EXPECT_EQ(state_.LastFile, 0);
}

TEST_F(SetupInf, EightBitTextIsDecodedFromTheCodePage) {
  WriteMedia("setup.inf", "Caf\xe9 \x80 \x93x\x94\r\nC:\\\r\n");
  ASSERT_TRUE(Read());
  EXPECT_EQ(state_.TitleLine, "Caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d");
}

TEST_F(SetupInf, ADirectoryNamedSetupInfCannotBeRead) {
  fs::create_directory(media_ / "setup.inf");
  EXPECT_FALSE(Read());
}

// Reads the file as usual, but the read after `failAfter` bytes fails.
class FailingReader : public files::TextReader {
 public:
  explicit FailingReader(std::size_t failAfter) : left_(failAfter) {}

 protected:
  err::Code ReadChunk(char* buf, std::size_t n, std::size_t& got) override {
    if (left_ == 0) return err::kDeviceIO;
    err::Code code = TextReader::ReadChunk(buf, n < left_ ? n : left_, got);
    left_ -= got;
    return code;
  }

 private:
  std::size_t left_;
};

TEST_F(SetupInf, AReadErrorIsAFailureWhereverItHappens) {
  const std::string bytes = "T\r\nD\r\na.dll\r\nb.dll\r\n";
  WriteMedia("setup.inf", bytes);
  // Every cut, the last one included: there the error meets the end-of-file test.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    FailingReader in(cut);
    MODULE11::InstallState state;
    EXPECT_EQ(MODULE11::ReadSetupInf(in, state), err::kDeviceIO);
  }
}

}  // namespace
}  // namespace testing_support
