#pragma once
// File system operations. Paths are Windows paths in UTF-8 ("C:\Dir\f.txt" or relative to
// the current directory); every failure is a code from errors.h.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/errors.h"

namespace files {

// A file opened for reading raw bytes.
class InFile {
 public:
  InFile();
  ~InFile();
  InFile(const InFile&) = delete;
  InFile& operator=(const InFile&) = delete;

  // Fails on a missing file and on a directory.
  [[nodiscard]] err::Code Open(const std::string& path);
  // Reads up to n bytes; got == 0 with code 0 means end of file.
  [[nodiscard]] err::Code Read(char* buf, std::size_t n, std::size_t& got);
  err::Code Close();
  bool IsOpen() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Decodes bytes of the system code page (8-bit text files) into UTF-8.
std::string DecodeCodePage(std::string_view bytes);

// Copies source to target, creating or replacing it in one step: on any failure the target
// keeps its old content (or stays absent) and no temporary file is left behind. A read-only
// target is refused (kReadOnly). A target that another program holds is replaced if it can
// be at all; else kReplacedAtRestart: the new file waits beside it until Windows restarts.
[[nodiscard]] err::Code CopyFile(const std::string& source, const std::string& target);

// True when the path names an existing folder.
bool FolderExists(const std::string& path);

// The desktop folder every user sees (no trailing backslash); empty when there is none.
std::string AllUsersDesktop();

// Creates one directory level; the parent must exist. kPathFileAccess: it exists already or
// is refused; kPathNotFound: the name or the path is bad (missing parent, forbidden name);
// anything else (a full disk, a device error) says nothing about the path.
[[nodiscard]] err::Code CreateDir(const std::string& path);

}  // namespace files
