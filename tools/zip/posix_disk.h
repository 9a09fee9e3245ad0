#pragma once
// The archive's Disk on a POSIX file system (native tools and tests): '\' becomes '/'.
#include <string>
#include <string_view>

#include "tools/zip/extract.h"

namespace vzip {

class PosixDisk : public Disk {
 public:
  bool IsDir(const std::string& path) override;
  bool Exists(const std::string& path) override;
  std::string MakeDir(const std::string& path) override;
  std::string WriteFile(const std::string& path, std::string_view data) override;
};

}  // namespace vzip
