/*
 * Reads and writes the use counts of shared files under the machine-wide SharedDLLs key, one DWORD
 * value per file whose name is the file's path. SharedCount returns the count or nothing, and
 * SetSharedCount writes a count or removes the value at zero. Both use the 64-bit view of the
 * registry.
 */
#include <windows.h>

#include "platform/registry.h"
#include "platform/win32/win32_text.h"

namespace registry {

namespace {

constexpr wchar_t kSharedDlls[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

}  // namespace

std::optional<std::uint32_t> SharedCount(const std::string& path) {
  DWORD count = 0, size = sizeof count;
  // Nothing when the value is missing or unreadable; RRF_RT_REG_DWORD also makes a value of any
  // other type fail.
  if (RegGetValueW(HKEY_LOCAL_MACHINE, kSharedDlls, win32::Wide(path).c_str(),
                   RRF_RT_REG_DWORD | RRF_SUBKEY_WOW6464KEY, nullptr, &count,
                   &size) != ERROR_SUCCESS)
    return std::nullopt;
  return count;
}

err::Code SetSharedCount(const std::string& path, std::uint32_t count) {
  HKEY h;
  // The key is created when absent so the first count can be written; any failure here is reported
  // as permission denied.
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSharedDlls, 0, nullptr, 0,
                      KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &h, nullptr) != ERROR_SUCCESS)
    return err::kPermissionDenied;
  const std::wstring name = win32::Wide(path);
  const DWORD n = count;
  LSTATUS s = count == 0 ? RegDeleteValueW(h, name.c_str())
                         : RegSetValueExW(h, name.c_str(), 0, REG_DWORD,
                                          reinterpret_cast<const BYTE*>(&n), sizeof n);
  RegCloseKey(h);
  // Deleting a value that is already gone leaves the wanted state, so zero on a missing value
  // counts as success.
  if (s == ERROR_FILE_NOT_FOUND && count == 0) s = ERROR_SUCCESS;
  return s == ERROR_SUCCESS ? err::kOk : err::kPermissionDenied;
}

}  // namespace registry
