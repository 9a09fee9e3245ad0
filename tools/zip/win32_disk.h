#pragma once
// The archive's Disk on Windows (zip.exe): each file is written to a temporary file in its
// folder and moved into place once whole, with the entry's time; and the archive read from
// the program's own file.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "tools/zip/extract.h"

namespace vzip {

class WinDisk : public Disk {
 public:
  bool IsDir(const std::string& path) override;
  bool Exists(const std::string& path) override;
  bool IsLink(const std::string& path) override;
  std::string MakeDir(const std::string& path) override;
  std::unique_ptr<OutFile> Create(const std::string& path, std::string& error) override;
};

// The program's own file, read where the archive needs it; never loaded whole.
class SelfSource : public zipfile::Source {
 public:
  ~SelfSource() override;
  bool Open();
  std::uint64_t Size() const override { return size_; }
  bool ReadAt(std::uint64_t offset, void* into, std::size_t n) override;

 private:
  HANDLE h_ = INVALID_HANDLE_VALUE;
  std::uint64_t size_ = 0;
};

}  // namespace vzip
