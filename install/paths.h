#pragma once
// Path and file helpers.
#include <string>
#include <string_view>

#include "platform/errors.h"

namespace MODULE11 {

std::string RemoveChar(std::string_view text, char ch);
// Blanks removed and a trailing backslash ensured; kInvalidCall when only blanks were there.
[[nodiscard]] err::Code AddSlash(std::string_view text, std::string& result);
// Blanks removed and one trailing backslash dropped; kInvalidCall when only blanks were there.
[[nodiscard]] err::Code RemoveSlash(std::string_view text, std::string& result);
// 1 when the file can be opened for reading, else 0.
int ProbeFile(const std::string& path);

}  // namespace MODULE11
