// Any bytes as a system file: the version reader stays within them and believes a version
// only where its fixed part's signature is.
#include <cstdlib>
#include <string_view>

#include "install/file_version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (MODULE11::PeFileVersion(bytes) && bytes.find("\xBD\x04\xEF\xFE") == std::string_view::npos)
    std::abort();
  return 0;
}
