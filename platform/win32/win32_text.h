#pragma once
// UTF-8 inside, UTF-16 at the Win32 API edge. Invalid input is replaced, never rejected.
#include <string>
#include <string_view>

namespace win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace win32
