// Copies its first argument over its second with the installer's copy, then exits with the
// copy's code; a test kills it half-way.
#include <windows.h>
// <windows.h> maps CopyFile to CopyFileW, which would rename files::CopyFile.
#undef CopyFile

#include "platform/files.h"
#include "platform/win32/win32_text.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  return files::CopyFile(win32::Utf8(argv[1]), win32::Utf8(argv[2]));
}
