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
};

// How a change that did not fail took effect: at once, or only when Windows restarts,
// because another program holds the file until then.
enum class Effect { Now, AtRestart };
}  // namespace err
