#pragma once
// The archive's Disk on a POSIX file system (the native extractor and tests): '\' becomes '/'.
#include <memory>
#include <string>

#include "tools/zip/extract.h"

namespace vzip {

class PosixDisk : public Disk {
 public:
  bool IsDir(const std::string& path) override;
  bool Exists(const std::string& path) override;
  bool IsLink(const std::string& path) override;
  std::string MakeDir(const std::string& path) override;
  std::unique_ptr<OutFile> Create(const std::string& path, std::string& error) override;
};

// The archive in a file, read with pread.
class FileSource : public zipfile::Source {
 public:
  explicit FileSource(int fd);
  ~FileSource() override;
  std::uint64_t Size() const override { return size_; }
  bool ReadAt(std::uint64_t offset, void* into, std::size_t n) override;

 private:
  int fd_;
  std::uint64_t size_ = 0;
};

}  // namespace vzip
