// Folders the shell knows: the all-users desktop, where the shortcuts go on today's Windows.
#include "platform/win32/shell_folders.h"

#include "platform/files.h"
#include "platform/win32/win32_syslib.h"
#include "platform/win32/win32_text.h"

namespace win32 {

std::wstring KnownFolder(const GUID& id) {
  using GetPath = HRESULT WINAPI(REFGUID, DWORD, HANDLE, PWSTR*);
  using Free = void WINAPI(LPVOID);
  // Both functions are looked up once per run from the system folder; if either is missing, every
  // call returns empty.
  static auto* getPath = SystemFunction<GetPath>(L"shell32.dll", "SHGetKnownFolderPath");
  static auto* free = SystemFunction<Free>(L"ole32.dll", "CoTaskMemFree");
  if (!getPath || !free) return {};
  PWSTR path = nullptr;
  std::wstring out;
  if (SUCCEEDED(getPath(id, 0, nullptr, &path))) out = path;
  free(path);
  while (!out.empty() && out.back() == L'\\') out.pop_back();
  return out;
}

}  // namespace win32

namespace files {

std::string AllUsersDesktop() {
  // FOLDERID_PublicDesktop
  static const GUID kPublicDesktop = {
      0xC4AA340D, 0xF20F, 0x4863, {0xAF, 0xEF, 0xF8, 0x7E, 0xF2, 0xE6, 0xBA, 0x25}};
  // Empty when the shell has no such folder; otherwise the path converted to UTF-8.
  return win32::Utf8(win32::KnownFolder(kPublicDesktop));
}

}  // namespace files
