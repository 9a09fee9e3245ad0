#pragma once
// The program's entry in the system's list of installed programs (Apps & Features):
// HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\<key>, in the 64-bit view.
#include <cstdint>
#include <optional>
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

// HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs (64-bit view): how many installed
// programs use a shared system file, a DWORD named by the file's full path (in any case).
// Empty when the file has no count.
std::optional<std::uint32_t> SharedCount(const std::string& path);
// Sets the count; 0 deletes it.
[[nodiscard]] err::Code SetSharedCount(const std::string& path, std::uint32_t count);

}  // namespace registry
