// The portable fold of names against Windows' own ordinal case-insensitive comparison.
#include "platform/winnames.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// Every character of the BMP: where the table gives a capital, Windows holds the two the same.
TEST(WinNamesFold, EveryCapitalOfTheTableIsOneWindowsAgreesWith) {
  int mapped = 0;
  for (char32_t c = 0x80; c < 0x10000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;  // surrogates
    const char32_t upper = winnames::UpperCase(c);
    if (upper == c) continue;
    ++mapped;
    const wchar_t a = static_cast<wchar_t>(c), b = static_cast<wchar_t>(upper);
    EXPECT_EQ(CompareStringOrdinal(&a, 1, &b, 1, TRUE), CSTR_EQUAL)
        << std::hex << static_cast<unsigned>(c) << " -> " << static_cast<unsigned>(upper);
  }
  EXPECT_GT(mapped, 600);
}

}  // namespace
