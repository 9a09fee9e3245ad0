#pragma once
// The media's text files (setup.inf, eula.txt) are Windows-1252, whatever system builds them.
#include <string>
#include <string_view>

namespace mediaformat {

// UTF-8 text as Windows-1252 bytes; false when it is not UTF-8 or a character has no byte
// there (NUL included: no text line holds one).
bool ToCodePage(std::string_view utf8, std::string& out);

}  // namespace mediaformat
