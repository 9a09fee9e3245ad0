/*
 * Writes, deletes and reads an uninstall entry, a key under the machine's Uninstall key, always in
 * the 64-bit registry view so a 32-bit build reaches the same key.
 */
#include <windows.h>

#include "platform/registry.h"
#include "platform/win32/win32_text.h"

namespace registry {

namespace {

constexpr wchar_t kUninstall[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::wstring KeyPath(const std::string& key) {
  // The key name follows the trailing backslash: App gives ...\Uninstall\App.
  return kUninstall + win32::Wide(key);
}

}  // namespace

err::Code WriteUninstallEntry(const std::string& key, const std::vector<Value>& values) {
  HKEY h;
  // Creates the key when missing; any failure to open it is reported as kPermissionDenied.
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, KeyPath(key).c_str(), 0, nullptr, 0,
                      KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &h, nullptr) != ERROR_SUCCESS)
    return err::kPermissionDenied;
  LSTATUS status = ERROR_SUCCESS;
  for (const Value& v : values) {
    const std::wstring name = win32::Wide(v.name);
    if (v.isNumber) {
      const DWORD n = v.number;
      status = RegSetValueExW(h, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n),
                              sizeof n);
    } else {
      const std::wstring text = win32::Wide(v.text);
      status =
          RegSetValueExW(h, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    // Stops at the first failing value, and values written before it stay; an empty list leaves
    // just the key and returns kOk.
    if (status != ERROR_SUCCESS) break;
  }
  RegCloseKey(h);
  return status == ERROR_SUCCESS ? err::kOk : err::kPermissionDenied;
}

err::Code DeleteUninstallEntry(const std::string& key) {
  // A missing key gives kFileNotFound; every other failure, including a key that still has
  // subkeys, gives kPermissionDenied.
  const LSTATUS s = RegDeleteKeyExW(HKEY_LOCAL_MACHINE, KeyPath(key).c_str(), KEY_WOW64_64KEY, 0);
  if (s == ERROR_SUCCESS) return err::kOk;
  return s == ERROR_FILE_NOT_FOUND ? err::kFileNotFound : err::kPermissionDenied;
}

std::string UninstallValue(const std::string& key, const std::string& name) {
  DWORD size = 0;
  const std::wstring path = KeyPath(key), value = win32::Wide(name);
  // This first call only learns the size in bytes, terminator included; a missing or non-string
  // value returns empty, just as an empty value does.
  if (RegGetValueW(HKEY_LOCAL_MACHINE, path.c_str(), value.c_str(),
                   RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, nullptr, &size) != ERROR_SUCCESS)
    return {};
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_LOCAL_MACHINE, path.c_str(), value.c_str(),
                   RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, text.data(),
                   &size) != ERROR_SUCCESS)
    return {};
  // Cuts at the first null, dropping the terminator that size counted.
  text.resize(wcslen(text.c_str()));
  return win32::Utf8(text);
}

}  // namespace registry
