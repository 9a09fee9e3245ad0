// Reading setup.inf into the install state (the reader itself: mediaformat_test.cpp).
#include "install/setupinf.h"

#include <gtest/gtest.h>

#include "install/state.h"
#include "platform/textfile.h"
#include "tests/fixture.h"

namespace testing_support {
namespace {

// Read takes setup.inf from the fixture's media into state_ and reports only success or failure.
class SetupInf : public Machine {
 protected:
  // True when the read succeeded; the backdrop turns a failure into its message.
  bool Read() { return MODULE11::ReadSetupInf(state_) == err::kOk; }
};

// Builds n CRLF-ended names; Names(2) is "f0.dll\r\nf1.dll\r\n".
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
  // A title and a folder line are required, and a missing final line break is accepted. LastFile
  // is the index of the last name, -1 for none, so 51 names is the most accepted. The last case
  // shows LF, lone CR and CRLF each end a line, and an empty line is kept as an empty name.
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
  // These checks see the state left by the last case, which is the last read.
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

// A reader whose every read fails.
class BrokenReader : public files::TextReader {
 protected:
  err::Code ReadChunk(char*, std::size_t, std::size_t&) override { return err::kDeviceIO; }
};

TEST_F(SetupInf, TheGivenReaderReadsAndAFailureLeavesTheStateAsItWas) {
  WriteMedia("setup.inf", "T\r\nD\r\na.dll\r\n");
  BrokenReader in;
  // The media's setup.inf is valid, so this failure shows the given reader was read instead of the
  // file.
  EXPECT_EQ(MODULE11::ReadSetupInf(in, state_), err::kDeviceIO);
  EXPECT_EQ(state_.TitleLine, "");
  EXPECT_EQ(state_.LastFile, -1);
}

}  // namespace
}  // namespace testing_support
