// Command-line words: blanks, quotes inside and around words, empty words, and the line
// after the program's own name.
#include "platform/cmdwords.h"

#include <gtest/gtest.h>

namespace {

TEST(CmdWords, Split) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"", {}},
      {" \t ", {}},
      {"zip C:\\target", {"zip", "C:\\target"}},
      {"  zip\t-overwrite  ", {"zip", "-overwrite"}},
      {"\"C:\\My Media\\zip.exe\" \"C:\\My Dir\\\"", {"C:\\My Media\\zip.exe", "C:\\My Dir\\"}},
      {"setup /DIR=\"D:\\A B\"x", {"setup", "/DIR=D:\\A Bx"}},
      {"a \"\" b", {"a", "", "b"}},
      {"a \"b\tc", {"a", "b\tc"}},  // an open quote runs to the end
  };
  for (const Case& c : cases) EXPECT_EQ(cmdwords::Split(c.line), c.words) << c.line;
}

TEST(CmdWords, WithoutProgram) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"   ", ""},
      {"setup.exe", ""},
      {"setup.exe   ", ""},
      {"setup.exe /SILENT", "/SILENT"},
      {"  setup.exe   /DIR=\"C:\\A B\"  /LOG ", "/DIR=\"C:\\A B\"  /LOG "},
      {"\"C:\\My Media\\setup.exe\" /VERYSILENT", "/VERYSILENT"},
      {"C:\\My\" \"Media\\setup.exe /SP-", "/SP-"},
      {"setup.exe\t/SILENT", ""},  // only spaces end the program's name
      {"\"C:\\open quote /SILENT", ""},
  };
  for (const auto& [line, rest] : cases) EXPECT_EQ(cmdwords::WithoutProgram(line), rest) << line;
}

}  // namespace
