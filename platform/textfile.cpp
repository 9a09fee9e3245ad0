#include "platform/textfile.h"

namespace files {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

int TextReader::Open(const std::string& path) {
  buf_.clear();
  pos_ = 0;
  eof_ = false;
  readError_ = 0;
  return file_.Open(path);
}

int TextReader::Fill() {
  if (pos_ < buf_.size() || eof_) return 0;
  if (!file_.IsOpen()) return err::kBadFileName;
  buf_.resize(kChunk);
  std::size_t got = 0;
  int code = file_.Read(buf_.data(), kChunk, got);
  buf_.resize(code == 0 ? got : 0);
  pos_ = 0;
  if (code != 0) {
    readError_ = code;
    eof_ = true;
    return code;
  }
  if (got == 0) eof_ = true;
  return 0;
}

bool TextReader::AtEnd() {
  Fill();
  return pos_ >= buf_.size() && eof_;
}

int TextReader::ReadLine(std::string& line) {
  if (int code = Fill()) return code;
  if (AtEnd()) return readError_ ? readError_ : err::kInputPastEnd;
  std::string raw;
  for (;;) {
    if (int code = Fill()) return code;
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
      if (int code = Fill()) return code;
      if (pos_ < buf_.size() && buf_[pos_] == '\n') ++pos_;
    }
    break;
  }
  line = DecodeCodePage(raw);
  return 0;
}

}  // namespace files
