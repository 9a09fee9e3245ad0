#pragma once
// Reading an 8-bit text file of the system code page line by line.
#include <cstddef>
#include <string>

#include "platform/files.h"

namespace files {

// A line ends at CR LF, at a lone CR or at a lone LF; the terminator is not part of it.
class TextReader {
 public:
  virtual ~TextReader() = default;

  [[nodiscard]] err::Code Open(const std::string& path);
  // True when no byte is left to read (so a final terminator yields no extra line). False
  // while a read error is pending, so that the next ReadLine reports it rather than the
  // error passing for the end of the file.
  bool AtEnd();
  // Reads one line, decoded to UTF-8; kInputPastEnd when already at the end.
  [[nodiscard]] err::Code ReadLine(std::string& line);
  err::Code Close() { return file_.Close(); }

 protected:
  // Reads the next bytes of the file; got == 0 with kOk at its end.
  virtual err::Code ReadChunk(char* buf, std::size_t n, std::size_t& got);

 private:
  err::Code Fill();  // refills the buffer when it is used up

  InFile file_;
  std::string buf_;
  std::size_t pos_ = 0;
  bool eof_ = false;
  err::Code readError_ = err::kOk;
};

}  // namespace files
