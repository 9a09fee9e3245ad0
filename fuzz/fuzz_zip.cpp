// Any bytes as the archive behind zip.exe's stub: the table is read and every entry it lets
// through is inflated into a disk that keeps nothing. No crash, no read outside the bytes, and
// no file is ever created outside the target or under a name Windows would not keep.
#include <cstdlib>
#include <memory>
#include <string>

#include "tools/zip/extract.h"

namespace {

constexpr char kTarget[] = "T:\\target";

class NullFile : public vzip::OutFile {
 public:
  std::string Write(const char*, std::size_t) override { return {}; }
  std::string Commit(const zipfile::Entry&) override { return {}; }
};

class NullDisk : public vzip::Disk {
 public:
  bool IsDir(const std::string&) override { return true; }
  bool Exists(const std::string&) override { return false; }
  bool IsLink(const std::string&) override { return false; }
  std::string MakeDir(const std::string& path) override {
    Inside(path);
    return {};
  }
  std::unique_ptr<vzip::OutFile> Create(const std::string& path, std::string&) override {
    Inside(path);
    return std::make_unique<NullFile>();
  }

 private:
  static void Inside(const std::string& path) {
    const std::string prefix = std::string(kTarget) + "\\";
    if (path == kTarget) return;
    if (path.compare(0, prefix.size(), prefix) != 0) std::abort();
    std::string rel = path.substr(prefix.size());
    for (char& c : rel)
      if (c == '\\') c = '/';
    if (!zipfile::IsSafeName(rel)) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  zipfile::MemorySource source(bytes);
  NullDisk disk;
  vzip::Outcome out = vzip::Extract(source, vzip::Options{kTarget, true, true}, disk);
  if (out.code != vzip::kExitSuccess && out.message.empty()) std::abort();
  return 0;
}
