// Numbers as zero-padded text: the log's times, the record's escapes and checksums. Written out
// here rather than with snprintf, whose formatter is a large part of a static Windows program.
#pragma once

#include <cstddef>
#include <string>

namespace digits {

// v in the base (10 or 16, lower- or upper-case letters), at least width digits.
template <class String>
void Append(String& out, unsigned long long v, std::size_t width, unsigned base = 10,
            bool upper = false) {
  const char* const set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char text[64];
  std::size_t n = 0;
  do {
    text[n++] = set[v % base];
    v /= base;
  } while (v != 0);
  for (; n < width && n < sizeof text; ++n) text[n] = '0';
  while (n > 0) out += static_cast<typename String::value_type>(text[--n]);
}

inline std::string Decimal(unsigned long long v, std::size_t width = 1) {
  std::string out;
  Append(out, v, width);
  return out;
}

inline std::string Hex(unsigned long long v, std::size_t width = 1, bool upper = false) {
  std::string out;
  Append(out, v, width, 16, upper);
  return out;
}

}  // namespace digits
