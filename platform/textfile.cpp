/*
 * TextReader reads through a 64 KiB buffer that Fill refills only once it is used up. ReadLine
 * scans that buffer for CR or LF and decodes each line from the code page.
 */
#include "platform/textfile.h"

namespace files {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

err::Code TextReader::Open(const std::string& path) {
  buf_.clear();
  pos_ = 0;
  eof_ = false;
  readError_ = err::kOk;
  return file_.Open(path);
}

err::Code TextReader::ReadChunk(char* buf, std::size_t n, std::size_t& got) {
  if (!file_.IsOpen()) return err::kBadFileName;
  return file_.Read(buf, n, got);
}

err::Code TextReader::Fill() {
  // A read error sticks: later calls keep returning it and never read again.
  if (readError_ != err::kOk) return readError_;
  if (pos_ < buf_.size() || eof_) return err::kOk;
  buf_.resize(kChunk);
  std::size_t got = 0;
  const err::Code code = ReadChunk(buf_.data(), kChunk, got);
  buf_.resize(code == err::kOk ? got : 0);
  pos_ = 0;
  if (code != err::kOk) {
    readError_ = code;
    return code;
  }
  if (got == 0) eof_ = true;
  return err::kOk;
}

bool TextReader::AtEnd() {
  if (Fill() != err::kOk) return false;
  return pos_ >= buf_.size() && eof_;
}

err::Code TextReader::ReadLine(std::string& line) {
  if (err::Code code = Fill()) return code;
  // An empty buffer after Fill means the end, e.g. "a\n" yields one line, then kInputPastEnd.
  if (pos_ >= buf_.size()) return err::kInputPastEnd;
  std::string raw;
  for (;;) {
    if (err::Code code = Fill()) return code;
    if (pos_ >= buf_.size()) break;  // end of file ends the last line
    std::size_t stop = buf_.find_first_of("\r\n", pos_);
    if (stop == std::string::npos) {
      raw.append(buf_, pos_, std::string::npos);
      pos_ = buf_.size();
      continue;
    }
    raw.append(buf_, pos_, stop - pos_);
    char term = buf_[stop];
    pos_ = stop + 1;
    if (term == '\r') {
      // A CR at a buffer's end may have its LF in the next chunk, so refill before checking;
      // "a\r\nb" gives "a" then "b".
      if (err::Code code = Fill()) return code;
      if (pos_ < buf_.size() && buf_[pos_] == '\n') ++pos_;
    }
    break;
  }
  line = DecodeCodePage(raw);
  return err::kOk;
}

}  // namespace files
