// Path helpers, the file probe and the line reader.
#include "install/paths.h"

#include <gtest/gtest.h>

#include "platform/textfile.h"
#include "tests/fixture.h"

namespace testing_support {
namespace {

using namespace MODULE11;

// Every occurrence goes, and the match is case-sensitive: removing 'a' from "aAa" keeps the
// capital.
TEST(PathHelpers, RemoveChar) {
  EXPECT_EQ(RemoveChar("a b c", ' '), "abc");
  EXPECT_EQ(RemoveChar("", ' '), "");
  EXPECT_EQ(RemoveChar("aAa", 'a'), "A");
}

TEST(PathHelpers, AddSlashAndRemoveSlash) {
  struct Case {
    std::string in, added, removed;
  };
  // Both helpers drop every space, not only the outer ones, and act on only one final backslash:
  // "C:\\A\\\\" keeps both when adding and loses one when removing, and "\\" removes to empty.
  const Case cases[] = {
      {" C:\\Dir ", "C:\\Dir\\", "C:\\Dir"},
      {"C:\\Dir\\", "C:\\Dir\\", "C:\\Dir"},
      {"C:\\Dir", "C:\\Dir\\", "C:\\Dir"},
      {"C:\\Program Files\\", "C:\\ProgramFiles\\", "C:\\ProgramFiles"},
      {"C:\\A\\\\", "C:\\A\\\\", "C:\\A\\"},
      {"\\", "\\", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string added = "untouched", removed = "untouched";
    EXPECT_EQ(AddSlash(c.in, added), err::kOk);
    EXPECT_EQ(RemoveSlash(c.in, removed), err::kOk);
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(removed, c.removed);
  }
  // A blank path is an invalid call, and the output keeps its old value.
  for (const std::string blank : {"", "   "}) {
    std::string out = "untouched";
    EXPECT_EQ(AddSlash(blank, out), err::kInvalidCall);
    EXPECT_EQ(RemoveSlash(blank, out), err::kInvalidCall);
    EXPECT_EQ(out, "untouched");
  }
}

class Probe : public Machine {};

TEST_F(Probe, OnlyAReadableFileAnswersOne) {
  WriteMedia("there.txt", "x");
  // A relative name is looked up in the media folder, where WriteMedia put it.
  EXPECT_EQ(ProbeFile("there.txt"), 1);
  EXPECT_EQ(ProbeFile("THERE.TXT"), 1);  // Windows names ignore case
  Spit(OnC("C:\\Windows\\System\\a.dll"), "");
  EXPECT_EQ(ProbeFile("C:\\Windows\\System\\a.dll"), 1);
  EXPECT_EQ(ProbeFile("missing.txt"), 0);
  // Folders answer zero whether or not the name ends in a backslash.
  EXPECT_EQ(ProbeFile("C:\\Windows\\System\\"), 0);
  EXPECT_EQ(ProbeFile("C:\\Windows"), 0);
  EXPECT_EQ(ProbeFile(""), 0);
  EXPECT_EQ(ProbeFile("C:\\bad|name"), 0);
  EXPECT_EQ(ProbeFile("Z:\\x"), 0);
}

class LineReader : public Machine {};

TEST_F(LineReader, EveryTerminatorEndsALine) {
  // A CR LF pair that straddles the reader's buffer must still count as one terminator.
  const std::string longLine(64 * 1024 - 1, 'x');
  // Traced: "a\r\n", "b\r" and "c\n" each end one line; in "d\r\r\n" the lone CR ends d and the CR
  // LF ends an empty line; "end" has no terminator and is still a line.
  WriteMedia("t.txt", "a\r\nb\rc\nd\r\r\n" + longLine + "\r\nend");
  files::TextReader in;
  ASSERT_EQ(in.Open("t.txt"), err::kOk);
  std::vector<std::string> lines;
  std::string line;
  while (!in.AtEnd()) {
    ASSERT_EQ(in.ReadLine(line), err::kOk);
    lines.push_back(line);
  }
  EXPECT_EQ(in.ReadLine(line), err::kInputPastEnd);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", longLine, "end"}));
}

}  // namespace
}  // namespace testing_support
