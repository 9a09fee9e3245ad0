// What the file layers offer, built from their own operations the same way on every system.
#include "platform/files.h"

#include <vector>

namespace files {

err::Code ReadWhole(const std::string& path, std::string& bytes, std::uint64_t limit) {
  InFile in;
  if (err::Code code = in.Open(path)) return code;
  if (in.Size() > limit) return err::kBadFileName;
  bytes.clear();
  std::vector<char> buf(64 << 10);
  for (std::size_t got = 0;;) {
    if (err::Code code = in.Read(buf.data(), buf.size(), got)) return code;
    if (got == 0) return err::kOk;
    bytes.append(buf.data(), got);
    if (bytes.size() > limit) return err::kBadFileName;
  }
}

}  // namespace files
