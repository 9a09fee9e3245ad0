// Reading setup.inf into the install state.
#include <gtest/gtest.h>

#include "install/module11.h"
#include "platform/scripted/scripted.h"
#include "tests/fixture.h"

namespace testing_support {
namespace {

using MODULE11::State;

class SetupInf : public Machine {
 protected:
  // True when ReadSetupInf returned; false when it showed its message and quit.
  bool Read() {
    bool quit = scripted::RunUntilQuit([] { MODULE11::ReadSetupInf(); });
    if (quit) {
      EXPECT_EQ(scripted::Messages().size(), 1u);
      EXPECT_EQ(scripted::Messages().back().prompt, "Could not open setup.inf!!!");
      EXPECT_EQ(scripted::Messages().back().caption, "setup");
    }
    return !quit;
  }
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
    scripted::Reset();
    State = {};
    WriteMedia("setup.inf", c.bytes);
    ASSERT_EQ(Read(), c.ok);
    if (c.ok) {
      EXPECT_EQ(State.LastFile, c.lastFile);
    }
  }
  EXPECT_EQ(State.FileList[0], "a.dll");
  EXPECT_EQ(State.FileList[1], "");
  EXPECT_EQ(State.FileList[2], "b.dll");
}

TEST_F(SetupInf, LinesAreTakenVerbatim) {
  WriteMedia("setup.inf", "  Title \t\r\n C:\\Vellmar2\\ \r\n name with blanks \r\n");
  ASSERT_TRUE(Read());
  EXPECT_EQ(State.TitleLine, "  Title \t");
  EXPECT_EQ(State.DefaultInstallDir, " C:\\Vellmar2\\ ");
  EXPECT_EQ(State.FileList[0], " name with blanks ");
  EXPECT_EQ(State.LastFile, 0);
}

TEST_F(SetupInf, EightBitTextIsDecodedFromTheCodePage) {
  WriteMedia("setup.inf", "Caf\xe9 \x80 \x93x\x94\r\nC:\\\r\n");
  ASSERT_TRUE(Read());
  EXPECT_EQ(State.TitleLine, "Caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d");
}

TEST_F(SetupInf, ADirectoryNamedSetupInfCannotBeRead) {
  fs::create_directory(media_ / "setup.inf");
  EXPECT_FALSE(Read());
}

}  // namespace
}  // namespace testing_support
