// The shared text rules: UTF-8 validity and Windows' case fold of names.
#include <gtest/gtest.h>

#include "platform/utf8.h"
#include "platform/winnames.h"

namespace {

TEST(Utf8, Valid) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"plain ascii", true},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
      {"\x80", false},                  // a continuation byte alone
      {"\xC3", false},                  // cut short
      {"\xE2\x82", false},              // cut short
      {"\xC3(", false},                 // not followed by a continuation byte
      {"\xC0\xAF", false},              // overlong lead
      {"\xC1\xBF", false},              // overlong lead
      {"\xF8\x88\x80\x80\x80", false},  // no such lead
      {"caf\x82.txt", false},           // CP437
  };
  for (const auto& [text, valid] : cases) EXPECT_EQ(utf8::Valid(text), valid) << text;
}

TEST(WinNames, SameFoldedFoldsOnlyAsciiLetters) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"Vellmar2.LNK", "vellmar2.lnk", true},
      {"", "", true},
      {"abc", "abcd", false},
      {"[", "{", false},                // '[' is not a capital
      {"\xC3\x89", "\xC3\xA9", false},  // E acute stays apart, as Folded keeps it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(winnames::SameFolded(c.a, c.b), c.same) << c.a << " " << c.b;
    EXPECT_EQ(winnames::SameFolded(c.a, c.b), winnames::Folded(c.a) == winnames::Folded(c.b));
  }
}

}  // namespace
