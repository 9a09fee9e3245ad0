/*
 * Converts UTF-8 text to Windows-1252 bytes. Each UTF-8 character is looked up in a reverse table
 * that is built once from cp1252::CharOf.
 */
#include "mediaformat/code_page.h"

#include <map>

#include "platform/cp1252.h"
#include "platform/utf8.h"

namespace mediaformat {
namespace {

// Each byte by the UTF-8 text of its character.
const std::map<std::string, char, std::less<>>& Bytes() {
  static const std::map<std::string, char, std::less<>> bytes = [] {
    std::map<std::string, char, std::less<>> m;
    // Byte 0 gets no entry, so a NUL character finds nothing and fails the conversion.
    for (int b = 1; b < 256; ++b) {
      std::string text;
      utf8::Append(text, cp1252::CharOf(static_cast<unsigned char>(b)));
      m.emplace(text, static_cast<char>(b));
    }
    return m;
  }();
  return bytes;
}

}  // namespace

bool ToCodePage(std::string_view utf8, std::string& out) {
  out.clear();
  // Validating first means SequenceLength's length never runs past the end of the text.
  if (!utf8::Valid(utf8)) return false;
  const auto& bytes = Bytes();
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = utf8::SequenceLength(static_cast<unsigned char>(utf8[i]));
    auto it = bytes.find(utf8.substr(i, n));
    // A character with no byte here fails the whole call, and out then holds the bytes converted
    // so far. For example, a CJK character has no entry.
    if (it == bytes.end()) return false;
    out += it->second;
    i += n;
  }
  return true;
}

}  // namespace mediaformat
