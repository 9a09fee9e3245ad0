#pragma once
// Reading an 8-bit text file of the system code page line by line.
#include <string>

#include "platform/files.h"

namespace files {

// A line ends at CR LF, at a lone CR or at a lone LF; the terminator is not part of it.
class TextReader {
 public:
  int Open(const std::string& path);
  // True when no byte is left to read (so a final terminator yields no extra line).
  bool AtEnd();
  // Reads one line, decoded to UTF-8; 62 when already at the end.
  int ReadLine(std::string& line);
  int Close() { return file_.Close(); }

 private:
  int Fill();  // refills the buffer when it is used up; 0 or a failure code

  InFile file_;
  std::string buf_;
  std::size_t pos_ = 0;
  bool eof_ = false;
  int readError_ = 0;
};

}  // namespace files
