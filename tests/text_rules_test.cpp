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

TEST(WinNames, SameFoldedFoldsAsWindowsDoes) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"Vellmar2.LNK", "vellmar2.lnk", true},
      {"", "", true},
      {"abc", "abcd", false},
      {"[", "{", false},                       // '[' is not a capital
      {"\xC3\x89", "\xC3\xA9", true},          // E acute
      {"\xC3\x84.txt", "\xC3\xA4.TXT", true},  // A diaeresis
      {"\xC5\xB8", "\xC3\xBF", true},          // y diaeresis: Latin Extended-A and Latin-1
      {"\xC4\x8C", "\xC4\x8D", true},          // C caron: pairs of Latin Extended-A
      {"\xC7\x84", "\xC7\x86", true},          // Dz caron, capital and small
      {"\xCE\xA3", "\xCF\x83", true},          // Greek sigma
      {"\xD0\x96", "\xD0\xB6", true},          // Cyrillic zhe
      {"\xD4\xB1", "\xD5\xA1", true},          // Armenian ayb
      {"\xEF\xBC\xA1", "\xEF\xBD\x81", true},  // full-width A
      {"\xCF\x82", "\xCE\xA3", false},         // final sigma stays apart, as on Windows
      {"\xC4\xB1", "I", false},                // so does dotless i
      {"\xC3\x9F", "ss", false},               // sharp s has no single capital
      {"\xC4\xB0", "i", false},                // I with dot stays apart from i
      {"\xEF\xBC\xA1", "A", false},            // full-width A is no ASCII A
      {"\xE4\xB8\xAD", "\xE4\xB8\xAD", true},  // no case at all
      {"bad\xC3", "BAD\xC3", true},            // a stray byte stays itself
      {"bad\xC3", "bad\xC4", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(winnames::SameFolded(c.a, c.b), c.same) << c.a << " " << c.b;
    EXPECT_EQ(winnames::SameFolded(c.a, c.b), winnames::Folded(c.a) == winnames::Folded(c.b));
  }
}

}  // namespace
