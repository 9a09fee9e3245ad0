#pragma once
// UTF-8 inside, UTF-16 at the Win32 API edge. Invalid input is replaced, never rejected.
#include <string>
#include <string_view>

namespace win32 {

std::wstring Wide(std::string_view utf8);
// Bytes in a code page (CP_ACP, CP_UTF8, ...) as UTF-16.
std::wstring FromCodePage(std::string_view bytes, unsigned codePage);
std::string Utf8(std::wstring_view wide);

}  // namespace win32
