#pragma once

// Numeric failure codes shared by every layer; 0 means success.
namespace err {
enum Code : int {
  kOk = 0,
  kInvalidCall = 5,          // invalid procedure call or argument
  kSubscriptOutOfRange = 9,  // no such slot in a fixed array
  kBadFileName = 52,         // bad file name or number
  kFileInUse = 55,           // another program holds the file
  kFileNotFound = 53,        // file not found
  kInputPastEnd = 62,        // read past the end of a file
  kDiskFull = 61,            // no space left on the device
  kPermissionDenied = 70,    // permission denied
  kPathFileAccess = 75,      // path or file access error
  kPathNotFound = 76,        // path not found
  kDeviceIO = 57,            // device input/output error
  kCannotStart = 2001,       // a program could not be started
  kReadOnly = 2002,          // the target is read-only and is not replaced
  // Not a failure: the new file waits beside the target and replaces it when Windows
  // restarts (the target is in use until then).
  kReplacedAtRestart = 3010,
  // Not a failure either: the file is in use and is deleted when Windows restarts.
  kRemovedAtRestart = 3011,
};
}  // namespace err
