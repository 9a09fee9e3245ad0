// Loads "uxtheme.dll" by name with the default search order, as a careless program would.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  return LoadLibraryW(L"uxtheme.dll") ? 0 : 1;
}
