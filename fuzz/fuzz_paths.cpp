// Any text through the path helpers and the drive mapping: results keep their promises.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "install/full_path.h"
#include "install/paths.h"
#include "platform/posix/pathmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterScratchMedia();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string bare = MODULE11::RemoveChar(text, ' ');
  if (bare.find(' ') != std::string::npos) std::abort();

  std::string added, removed;
  const int a = MODULE11::AddSlash(text, added);
  const int r = MODULE11::RemoveSlash(text, removed);
  if (bare.empty()) {
    if (a != 5 || r != 5) std::abort();
  } else {
    if (a != 0 || r != 0 || added.back() != '\\') std::abort();
    if (added.compare(0, bare.size(), bare) != 0) std::abort();
    if (removed.size() + (bare.back() == '\\') != bare.size()) std::abort();
  }

  // A folder's final form is a full path below a drive's root, with no empty name and none
  // ending in a dot (so no "." or ".." either), and its own final form.
  if (!bare.empty()) {
    const MODULE11::FinalFolder f = MODULE11::FinalForm(added);
    if (f.form == MODULE11::FinalFolder::Form::Full) {
      if (f.folder.size() < 5 || f.folder[1] != ':' || f.folder[2] != '\\' ||
          f.folder.back() != '\\' || f.folder.find(".\\") != std::string::npos ||
          f.folder.find("\\\\") != std::string::npos)
        std::abort();
      const MODULE11::FinalFolder again = MODULE11::FinalForm(f.folder);
      if (again.form != f.form || again.folder != f.folder) std::abort();
    } else if (!f.folder.empty()) {
      std::abort();
    }
  }

  // A mapped drive path never leaves the drive's folder.
  std::string mapped;
  const std::string root = files::posix::DriveRoot() + "/c";
  if (files::posix::MapPath("C:\\" + text, mapped) == 0 &&
      mapped.compare(0, root.size(), root) != 0)
    std::abort();
  if (files::posix::MapPath("C:\\" + text, mapped) == 0 && mapped.find("/../") != std::string::npos)
    std::abort();
  return 0;
}
