#pragma once
// How the Win32 file layer reads Windows' error numbers; the same mapping as the POSIX layer.
#include "platform/errors.h"

namespace win32 {

// What a failed open, create or rename of a file means to the installer.
err::Code OpenCode(unsigned long error);

// What a failed write means: a full disk, else a device error.
err::Code WriteCode(unsigned long error);

// What a failed CreateDirectoryW means to the installer; the same table as the POSIX layer's.
err::Code CreateDirCode(unsigned long error);

}  // namespace win32
