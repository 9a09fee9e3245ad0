#pragma once
// Folders the shell knows, by their id: never from the environment, which the user who
// started the program sets.
#include <windows.h>

#include <string>

namespace win32 {

// The folder's path (no trailing backslash); empty when there is none.
std::wstring KnownFolder(const GUID& id);

}  // namespace win32
