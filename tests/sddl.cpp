/*
 * Turns SDDL text into a rights::Descriptor. Part cuts out the "O:" and "D:" texts, and Sid maps
 * the owner and each entry's account. Each parenthesized entry is split on ';', and its flags and
 * rights are built from two-letter aliases or hex. A DACL that starts with NO_ACCESS_CONTROL
 * yields nullDacl and no entries. Any token outside the tables throws std::invalid_argument.
 */
#include "tests/sddl.h"

#include <map>
#include <stdexcept>
#include <vector>

namespace testing_support {

namespace {

// Empty text, as Part returns when there is no "O:" part, is no alias and throws.
std::string Sid(const std::string& text) {
  static const std::map<std::string, std::string> aliases = {
      {"SY", "S-1-5-18"},   {"BA", "S-1-5-32-544"}, {"BU", "S-1-5-32-545"}, {"AU", "S-1-5-11"},
      {"WD", "S-1-1-0"},    {"CO", "S-1-3-0"},      {"OW", "S-1-3-4"},      {"IU", "S-1-5-4"},
      {"AC", "S-1-15-2-1"}, {"LS", "S-1-5-19"},     {"NS", "S-1-5-20"},
  };
  if (text.starts_with("S-1-")) return text;
  const auto it = aliases.find(text);
  if (it == aliases.end()) throw std::invalid_argument("unknown account " + text);
  return it->second;
}

// Letter rights are taken two at a time and ORed: "FRFW" gives 0x120089 | 0x120116 = 0x12019f. An
// odd length leaves a one-letter piece that throws; empty text gives 0.
std::uint32_t Rights(const std::string& text) {
  if (text.starts_with("0x")) return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
  static const std::map<std::string, std::uint32_t> aliases = {
      {"FA", 0x1f01ff},   {"FR", 0x120089},   {"FW", 0x120116},   {"FX", 0x1200a0},
      {"GA", 0x10000000}, {"GR", 0x80000000}, {"GW", 0x40000000}, {"GX", 0x20000000},
      {"SD", 0x10000},    {"RC", 0x20000},    {"WD", 0x40000},    {"WO", 0x80000},
      {"CC", 0x1},        {"DC", 0x2},        {"LC", 0x4},        {"SW", 0x8},
      {"RP", 0x10},       {"WP", 0x20},       {"DT", 0x40},       {"LO", 0x80},
      {"CR", 0x100},
  };
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const auto it = aliases.find(text.substr(i, 2));
    if (it == aliases.end()) throw std::invalid_argument("unknown right " + text);
    mask |= it->second;
  }
  return mask;
}

// Same pairing as Rights: "OICI" gives 0x03, empty text gives 0.
std::uint8_t Flags(const std::string& text) {
  static const std::map<std::string, std::uint8_t> aliases = {
      {"OI", 0x01}, {"CI", 0x02}, {"NP", 0x04}, {"IO", 0x08}, {"ID", 0x10}};
  std::uint8_t flags = 0;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const auto it = aliases.find(text.substr(i, 2));
    if (it == aliases.end()) throw std::invalid_argument("unknown flag " + text);
    flags |= it->second;
  }
  return flags;
}

// Always returns at least one part; adjacent or trailing separators give empty parts, so
// "A;;FA;;;SY" splits into six.
std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == by)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// The text of one part ("O:", "G:", "D:") up to the next part or the end.
std::string Part(const std::string& sddl, const std::string& tag) {
  const std::size_t at = sddl.find(tag);
  if (at == std::string::npos) return {};
  // The scan stops at a character outside parentheses that is followed by ':', the letter of the
  // next tag: in "O:BAD:(A;;FA;;;SY)" it stops at the 'D', giving "BA".
  std::size_t end = at + 2;
  int depth = 0;
  for (; end < sddl.size(); ++end) {
    if (sddl[end] == '(') ++depth;
    if (sddl[end] == ')') --depth;
    if (depth == 0 && end + 1 < sddl.size() && sddl[end + 1] == ':' && sddl[end] != ')') break;
  }
  return sddl.substr(at + 2, end - at - 2);
}

}  // namespace

rights::Descriptor ParseSddl(const std::string& sddl) {
  rights::Descriptor d;
  d.owner = Sid(Part(sddl, "O:"));
  const std::string dacl = Part(sddl, "D:");
  if (dacl.starts_with("NO_ACCESS_CONTROL")) {
    d.nullDacl = true;
    return d;
  }
  // Each "(...)" entry needs six fields starting with A or D. Text outside parentheses is skipped,
  // and only fields 0, 1, 2 and 5 are kept.
  std::size_t at = dacl.find('(');
  while (at != std::string::npos) {
    const std::size_t end = dacl.find(')', at);
    if (end == std::string::npos) throw std::invalid_argument("unclosed entry in " + sddl);
    const std::vector<std::string> f = Split(dacl.substr(at + 1, end - at - 1), ';');
    if (f.size() != 6 || (f[0] != "A" && f[0] != "D"))
      throw std::invalid_argument("unknown entry in " + sddl);
    d.dacl.push_back({f[0] == "A", Flags(f[1]), Rights(f[2]), Sid(f[5])});
    at = dacl.find('(', end);
  }
  return d;
}

}  // namespace testing_support
