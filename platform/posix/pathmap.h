#pragma once
// Windows paths on a POSIX file system: "X:" is a folder per drive under one root,
// backslashes are separators, and existing components match case-insensitively.
#include <string>

#include "platform/errors.h"

namespace files::posix {

// The all-users desktop, as Windows paths name it; "C:\\users\\Public\\Desktop" unless a test
// sets another.
void SetAllUsersDesktop(const std::string& windowsPath);
const std::string& AllUsersDesktop();

// The folder holding one folder per drive letter ("c", "d", ...).
void SetDriveRoot(const std::string& root);
const std::string& DriveRoot();

// The POSIX path for a Windows path, or a failure code (76 for a path Windows would not
// accept or a drive that does not exist).
[[nodiscard]] err::Code MapPath(const std::string& windowsPath, std::string& posixPath);

// What a failed mkdir() means to the installer; the same table as the Win32 layer's.
err::Code CreateDirCode(int error);

}  // namespace files::posix
