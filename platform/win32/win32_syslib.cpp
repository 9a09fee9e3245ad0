#include "platform/win32/win32_syslib.h"

namespace win32 {

FARPROC SystemProc(const wchar_t* dll, const char* name) {
  HMODULE module = GetModuleHandleW(dll);
  if (!module) module = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return module ? GetProcAddress(module, name) : nullptr;
}

BOOL SetWindowSubclass(HWND h, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data) {
  static auto* fn =
      SystemFunction<decltype(::SetWindowSubclass)>(L"comctl32.dll", "SetWindowSubclass");
  return fn && fn(h, proc, id, data);
}

BOOL RemoveWindowSubclass(HWND h, SUBCLASSPROC proc, UINT_PTR id) {
  static auto* fn =
      SystemFunction<decltype(::RemoveWindowSubclass)>(L"comctl32.dll", "RemoveWindowSubclass");
  return fn && fn(h, proc, id);
}

LRESULT DefSubclassProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  static auto* fn = SystemFunction<decltype(::DefSubclassProc)>(L"comctl32.dll", "DefSubclassProc");
  return fn ? fn(h, m, w, l) : DefWindowProcW(h, m, w, l);
}

}  // namespace win32
