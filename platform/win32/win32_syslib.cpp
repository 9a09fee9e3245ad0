#include "platform/win32/win32_syslib.h"

namespace win32 {

void LoadFromSystemOnly() {
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetDllDirectoryW(L"");
  // Some loads by name do not go through the default directories: Wine resolves a system
  // DLL's delayed imports (the common controls' theme DLL, the theme DLL's blending DLL) from
  // the program's folder first. A DLL already mapped is found by its name before any search.
  LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  LoadLibraryExW(L"msimg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Where Windows has it: junctions made by non-administrators are not followed.
  using SetPolicy = BOOL WINAPI(PROCESS_MITIGATION_POLICY, PVOID, SIZE_T);
  if (auto* set = SystemFunction<SetPolicy>(L"kernel32.dll", "SetProcessMitigationPolicy")) {
    PROCESS_MITIGATION_REDIRECTION_TRUST_POLICY trust{};
    trust.EnforceRedirectionTrust = 1;
    set(ProcessRedirectionTrustPolicy, &trust, sizeof trust);  // refused on older Windows
  }
}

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
