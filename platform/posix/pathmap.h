#pragma once
// Windows paths on a POSIX file system: "X:" is a folder per drive under one root,
// backslashes are separators, and existing components match case-insensitively.
#include <string>

namespace files::posix {

// The folder holding one folder per drive letter ("c", "d", ...).
void SetDriveRoot(const std::string& root);
const std::string& DriveRoot();

// The POSIX path for a Windows path, or a failure code (76 for a path Windows would not
// accept or a drive that does not exist).
int MapPath(const std::string& windowsPath, std::string& posixPath);

}  // namespace files::posix
