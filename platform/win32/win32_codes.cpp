#include "platform/win32/win32_codes.h"

#include <windows.h>

namespace win32 {

namespace {

bool IsPathError(DWORD e) {
  switch (e) {
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NET_RESP:
    case ERROR_NOT_READY:
      return true;
    default:
      return false;
  }
}

// ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64's headers lack.
constexpr DWORD kErrorDiskQuotaExceeded = 1295;

bool IsDiskFull(DWORD e) {
  return e == ERROR_DISK_FULL || e == ERROR_HANDLE_DISK_FULL || e == kErrorDiskQuotaExceeded;
}

}  // namespace

err::Code OpenCode(unsigned long e) {
  if (e == ERROR_FILE_NOT_FOUND) return err::kFileNotFound;
  if (e == ERROR_ACCESS_DENIED) return err::kPermissionDenied;
  if (IsDiskFull(e)) return err::kDiskFull;
  if (IsPathError(e)) return err::kPathNotFound;
  return err::kPathFileAccess;
}

err::Code WriteCode(unsigned long e) {
  return IsDiskFull(e) ? err::kDiskFull : err::kDeviceIO;
}

// Only the name or the shape of the path makes a bad directory; a full disk or a device
// error says nothing about the path, and the rest means it exists or is refused.
err::Code CreateDirCode(unsigned long error) {
  // Wine answers "file not found" for a name longer than the file system allows.
  if (IsPathError(error) || error == ERROR_FILE_NOT_FOUND) return err::kPathNotFound;
  if (IsDiskFull(error)) return err::kDiskFull;
  switch (error) {
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
    case ERROR_GEN_FAILURE:
    case ERROR_SECTOR_NOT_FOUND:
      return err::kDeviceIO;
    default:  // exists, refused, locked, write-protected, ...
      return err::kPathFileAccess;
  }
}

}  // namespace win32
