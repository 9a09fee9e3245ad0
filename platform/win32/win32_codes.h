#pragma once
// How the Win32 file layer reads Windows' error numbers.
#include "platform/errors.h"

namespace win32 {

// What a failed CreateDirectoryW means to the installer; the same table as the POSIX layer's.
err::Code CreateDirCode(unsigned long error);

}  // namespace win32
