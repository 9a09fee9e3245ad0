/*
 * Converts byte text to UTF-16 and back in two calls each: the first, with no buffer, yields the
 * size, and the second fills a string of exactly that size.
 */
#include "platform/win32/win32_text.h"

#include <windows.h>

namespace win32 {

std::wstring FromCodePage(std::string_view bytes, unsigned codePage) {
  if (bytes.empty()) return {};
  const int len = static_cast<int>(bytes.size());
  // Counted in UTF-16 units; a failed call yields 0 and so an empty result.
  int n = MultiByteToWideChar(codePage, 0, bytes.data(), len, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), len, out.data(), n);
  return out;
}

std::wstring Wide(std::string_view utf8) {
  return FromCodePage(utf8, CP_UTF8);
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int len = static_cast<int>(wide.size());
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), len, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), len, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace win32
