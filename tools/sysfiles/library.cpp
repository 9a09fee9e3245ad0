// A shared library of the sample product's runtime. Each built library answers its own
// name and the product version, so a program can tell which copy it loaded.
#include <windows.h>

#ifndef LIBRARY_NAME
#error LIBRARY_NAME names the library
#endif

extern "C" __declspec(dllexport) const wchar_t* VellmarLibraryName() {
  return LIBRARY_NAME;
}

extern "C" __declspec(dllexport) DWORD VellmarVersion() {
  return MAKELONG(0, 2);
}  // 2.0

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
  return TRUE;
}
