/*
 * Checks single UTF-8 names against Windows' naming rules and folds names for case-blind
 * comparison. IsPlainName joins the forbidden-character, trailing dot or blank and device-name
 * checks, while Folded decodes each well-formed multi-byte sequence, upper-cases it through
 * UpperCase and lowers ASCII results, so two names match when their folded copies do.
 */
#include "platform/winnames.h"

#include <array>
#include <cctype>

#include "platform/utf8.h"

namespace winnames {

namespace {

bool EqualsUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != upper[i]) return false;
  return true;
}

// "1" to "9", or the superscripts one, two and three, which Windows also maps to ports.
bool IsPortNumber(std::string_view digit) {
  if (digit.size() == 1) return digit[0] >= '1' && digit[0] <= '9';
  return digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

}  // namespace

bool IsReservedDeviceName(std::string_view name) {
  // Only the part before the first dot counts, with trailing blanks dropped: "com1 .txt" gives
  // stem "com1", prefix COM and digit "1", so it is reserved, while "COM10" leaves "10", which is
  // no port digit.
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL"})
    if (EqualsUpper(stem, device)) return true;
  if (stem.size() < 4) return false;
  const std::string_view prefix = stem.substr(0, 3);
  return (EqualsUpper(prefix, "COM") || EqualsUpper(prefix, "LPT")) && IsPortNumber(stem.substr(3));
}

bool HasForbiddenChar(std::string_view name) {
  for (char ch : name)
    if (static_cast<unsigned char>(ch) < 32 ||
        std::string_view("<>:\"|?*/\\").find(ch) != std::string_view::npos)
      return true;
  return false;
}

std::string_view WithoutTrailingDotsAndBlanks(std::string_view name) {
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  return name;
}

char Folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Folded(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t n = utf8::SequenceLength(static_cast<unsigned char>(name[i]));
    // Single bytes, truncated sequences and invalid sequences are copied byte by byte, with only
    // A-Z lowered.
    if (n < 2 || name.size() - i < n || !utf8::Valid(name.substr(i, n))) {
      out += Folded(name[i++]);
      continue;
    }
    // The lead byte keeps its payload bits (mask 0x1F for two bytes, 0x0F for three, 0x07 for
    // four), then each continuation byte adds six: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
    char32_t c = static_cast<unsigned char>(name[i]) & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k)
      c = (c << 6) | (static_cast<unsigned char>(name[i + k]) & 0x3F);
    const char32_t upper = UpperCase(c);
    if (upper < 0x80)
      out += Folded(static_cast<char>(upper));
    else
      utf8::Append(out, upper);
    i += n;
  }
  return out;
}

bool SameFolded(std::string_view a, std::string_view b) {
  return a == b || Folded(a) == Folded(b);
}

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && !HasForbiddenChar(name) &&
         WithoutTrailingDotsAndBlanks(name) == name && !IsReservedDeviceName(name);
}

}  // namespace winnames
