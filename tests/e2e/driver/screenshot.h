#pragma once
// Pixels of the screen (the Wine desktop the driver runs in): an area read into memory, or
// the whole screen saved as a BMP file.
#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// The area's pixels as 0x00RRGGBB, row by row from the top; empty when it cannot be read.
std::vector<DWORD> ReadScreen(int x, int y, int w, int h);

// Empty on success, else why not.
std::string SaveScreen(const std::wstring& path);

}  // namespace e2e
