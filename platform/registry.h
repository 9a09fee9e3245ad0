#pragma once
// The program's entry in the system's list of installed programs (Apps & Features):
// HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\<key>, in the 64-bit view.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace registry {

struct Value {
  std::string name;
  std::string text;       // a string value, unless isNumber
  bool isNumber = false;  // a DWORD value
  std::uint32_t number = 0;
};

// Creates the entry or updates it in place; values not given keep what they had.
[[nodiscard]] err::Code WriteUninstallEntry(const std::string& key,
                                            const std::vector<Value>& values);
[[nodiscard]] err::Code DeleteUninstallEntry(const std::string& key);
// The string value, or empty when the entry or the value is not there.
std::string UninstallValue(const std::string& key, const std::string& name);

}  // namespace registry
