// The product's files as the archive lays them out, read from the ZIP's table of contents
// with the reader the archive program uses: names, sizes and times only, nothing is inflated.
#include "uninstall/product_list.h"

#include <algorithm>

#include "platform/files.h"
#include "zipfile/central_directory.h"

namespace uninstall {

namespace {

class FileSource : public zipfile::Source {
 public:
  explicit FileSource(files::InFile& file) : file_(file) {}
  std::uint64_t Size() const override { return file_.Size(); }
  bool ReadAt(std::uint64_t offset, void* into, std::size_t n) override {
    if (file_.Seek(offset) != err::kOk) return false;
    auto* out = static_cast<char*>(into);
    while (n > 0) {
      std::size_t got = 0;
      if (file_.Read(out, n, got) != err::kOk || got == 0) return false;
      out += got;
      n -= got;
    }
    return true;
  }

 private:
  files::InFile& file_;
};

std::string Backslashed(std::string name) {
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

// The time the extractor gives the file, in UTC seconds, so no time zone is needed to compare.
std::string Modified(const zipfile::Entry& e) {
  return "utc:" + std::to_string(zipfile::StampedTime(e));
}

}  // namespace

void ListProduct(const std::string& archive, InstallRecord& record) {
  files::InFile file;
  if (file.Open(archive) != err::kOk) return;
  FileSource source(file);
  const zipfile::Catalog catalog = zipfile::ReadCatalog(source);
  if (catalog.problem != zipfile::Problem::kNone) return;  // not ours to list: the install goes on
  for (const zipfile::Entry& e : catalog.entries) {
    const std::string path = Backslashed(e.name);
    // Every folder above an entry is the archive's too.
    for (std::size_t cut = path.find('\\'); cut != std::string::npos;
         cut = path.find('\\', cut + 1))
      record.productFolders.push_back(path.substr(0, cut));
    if (e.isFolder)
      record.productFolders.push_back(path);
    else
      record.productFiles.push_back({path, e.size, Modified(e)});
  }
  std::sort(record.productFolders.begin(), record.productFolders.end());
  record.productFolders.erase(
      std::unique(record.productFolders.begin(), record.productFolders.end()),
      record.productFolders.end());
}

}  // namespace uninstall
