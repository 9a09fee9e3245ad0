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

  int Open(const std::string& path);  // fails on a missing file and on a directory
  // Reads up to n bytes; got == 0 with code 0 means end of file.
  int Read(char* buf, std::size_t n, std::size_t& got);
  int Close();
  bool IsOpen() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Decodes bytes of the system code page (8-bit text files) into UTF-8.
std::string DecodeCodePage(std::string_view bytes);

// Copies source to target, creating or replacing it in one step: on any failure the target
// keeps its old content (or stays absent) and no temporary file is left behind.
int CopyFile(const std::string& source, const std::string& target);

// Creates one directory level; the parent must exist. 75: exists or refused; 76: bad path.
int CreateDir(const std::string& path);

}  // namespace files
