#pragma once
// What creating the installation directory answers, as one table for both file layers: each
// layer's test runs the same cases against its own file system and its own error numbers.
#include "platform/errors.h"

namespace createdir_cases {

// Run in order in an empty current folder that holds one file, "plain".
struct PathCase {
  const char* path;
  err::Code code;
};
inline constexpr PathCase kPaths[] = {
    {"New", err::kOk},
    {"New", err::kPathFileAccess},  // exists
    {"New\\Inner", err::kOk},
    {"plain", err::kPathFileAccess},  // a file of that name is in the way
    {"Missing\\Leaf", err::kPathNotFound},
    {"Bad|Name", err::kPathNotFound},
    {"Bad?Name", err::kPathNotFound},
    {"nul", err::kPathNotFound},
    {"New\\COM1.txt", err::kPathNotFound},
    {"CONSOLE", err::kOk},
};

// Failures the system may answer; each layer maps them to its own error number.
enum class Failure {
  Exists,
  AccessDenied,
  WriteProtected,
  DiskFull,
  QuotaExceeded,
  DeviceError,
  TooManyLinks,
  MissingParent,
  BadName,
  NameTooLong,
};
struct FailureCase {
  Failure failure;
  err::Code code;
};
// Only the name or the shape of the path makes a bad directory.
inline constexpr FailureCase kFailures[] = {
    {Failure::Exists, err::kPathFileAccess},
    {Failure::AccessDenied, err::kPathFileAccess},
    {Failure::WriteProtected, err::kPathFileAccess},
    {Failure::TooManyLinks, err::kPathFileAccess},
    {Failure::DiskFull, err::kDiskFull},
    {Failure::QuotaExceeded, err::kDiskFull},
    {Failure::DeviceError, err::kDeviceIO},
    {Failure::MissingParent, err::kPathNotFound},
    {Failure::BadName, err::kPathNotFound},
    {Failure::NameTooLong, err::kPathNotFound},
};

}  // namespace createdir_cases
