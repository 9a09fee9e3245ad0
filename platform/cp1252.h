#pragma once
// Windows-1252, the code page of the media's text files: each byte's character.
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace cp1252 {

// The characters of bytes 0x80..0x9F, where Windows-1252 differs from Latin-1; unassigned
// bytes keep their C1 value.
inline constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline char32_t CharOf(unsigned char b) {
  return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b;
}

// The bytes as UTF-8.
inline std::string Decode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) utf8::Append(out, CharOf(b));
  return out;
}

}  // namespace cp1252
