#pragma once
// System DLLs beyond the few every process maps at start are loaded on first use, from the
// system folder only: a DLL planted in the media folder can then stand in neither for them
// nor for anything they load in turn.
#include <windows.h>
// The other system headers need the types of windows.h first.
#include <commctrl.h>

namespace win32 {

// Every later load by name searches the system folder only, and the DLLs that system DLLs
// load by name on their own are mapped from there now. Called first in each elevated program.
void LoadFromSystemOnly();

// The named function of a system DLL, or null when it cannot be had.
FARPROC SystemProc(const wchar_t* dll, const char* name);

template <class Fn>
Fn* SystemFunction(const wchar_t* dll, const char* name) {
  return reinterpret_cast<Fn*>(reinterpret_cast<void*>(SystemProc(dll, name)));
}

// Window subclassing of the common controls, through the loaded common controls DLL.
BOOL SetWindowSubclass(HWND h, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR data);
BOOL RemoveWindowSubclass(HWND h, SUBCLASSPROC proc, UINT_PTR id);
LRESULT DefSubclassProc(HWND h, UINT m, WPARAM w, LPARAM l);

}  // namespace win32
