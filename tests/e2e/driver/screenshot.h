#pragma once
// The whole screen (the Wine desktop the driver runs in) as a 24-bit BMP file.
#include <string>

namespace e2e {

// Empty on success, else why not.
std::string SaveScreen(const std::wstring& path);

}  // namespace e2e
