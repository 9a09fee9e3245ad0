#pragma once
// Windows' rules for the names of files and folders, in one place for every layer that
// creates them (both file layers and the archive program). UTF-8 text, one name at a time.
#include <string>
#include <string_view>

namespace winnames {

// CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9 (also with the superscript digits 1-3), with or
// without an extension, case-insensitively: Windows opens the device in every folder.
bool IsReservedDeviceName(std::string_view name);

// Control characters and < > : " | ? * / \ have no place in a name.
bool HasForbiddenChar(std::string_view name);

// Windows drops trailing dots and blanks from a name when it opens or creates it.
std::string_view WithoutTrailingDotsAndBlanks(std::string_view name);

// The name as Windows compares it: every letter in its capital (see UpperCase), then A-Z in
// lower case. Bytes that are not UTF-8 stay as they are.
std::string Folded(std::string_view name);
char Folded(char c);  // ASCII only
// Windows' simple upper-case mapping of one character (ranges in winupcase.cpp).
char32_t UpperCase(char32_t c);
// Whether two names are the same to Windows, without building either folded copy.
bool SameFolded(std::string_view a, std::string_view b);

// A name Windows stores as given: not empty, not "." or "..", no forbidden character, no
// trailing dot or blank and no device name.
bool IsPlainName(std::string_view name);

}  // namespace winnames
