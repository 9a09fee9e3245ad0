// Writes a shell link for the sample media, or prints what a link points at.
//   mklnk write OUT.lnk TARGET [--description TEXT] [--workdir DIR] [--link-folder DIR]
//                              [--args TEXT] [--icon PATH]
//   mklnk read FILE.lnk
// --link-folder is where the link will live; it yields the relative path to the target.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/mklnk/shelllink.h"

namespace {

// Exit code 2 marks a usage error, apart from 1 for a link that cannot be read or written.
int Usage() {
  std::cerr << "usage: mklnk write OUT.lnk TARGET [--description TEXT] [--workdir DIR]\n"
               "                   [--link-folder DIR] [--args TEXT] [--icon PATH]\n"
               "       mklnk read FILE.lnk\n";
  return 2;
}

int ReadLink(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  std::string error;
  // Read is called only when the whole file could be read; otherwise the error names the failed
  // read itself.
  std::optional<lnk::Link> link = in ? lnk::Read(s.str(), error) : std::nullopt;
  if (!in) error = "cannot read the file";
  if (!link) {
    std::cerr << "mklnk: " << path << ": " << error << "\n";
    return 1;
  }
  // The target is always printed; the other fields only when the link carries them.
  std::cout << "target: " << link->target << "\n";
  if (!link->workingDir.empty()) std::cout << "working folder: " << link->workingDir << "\n";
  if (!link->relativePath.empty()) std::cout << "relative path: " << link->relativePath << "\n";
  if (!link->arguments.empty()) std::cout << "arguments: " << link->arguments << "\n";
  if (!link->description.empty()) std::cout << "description: " << link->description << "\n";
  return 0;
}

int WriteLink(int argc, char** argv) {
  lnk::Link link;
  // The target is set before the options so --link-folder can work out the relative path whatever
  // its position.
  link.target = argv[3];
  // Options come in pairs. An unknown option returns usage at once, and a lone trailing option is
  // left for the odd-count check below: for example argc 7 gives (7 - 4) % 2 = 1.
  for (int i = 4; i + 1 < argc; i += 2) {
    std::string opt = argv[i], val = argv[i + 1];
    if (opt == "--description")
      link.description = val;
    else if (opt == "--workdir")
      link.workingDir = val;
    else if (opt == "--args")
      link.arguments = val;
    else if (opt == "--icon")
      link.iconPath = val;
    else if (opt == "--link-folder")
      link.relativePath = lnk::RelativeFrom(val, link.target);
    else
      return Usage();
  }
  if ((argc - 4) % 2 != 0) return Usage();
  std::string error;
  std::optional<std::string> bytes = lnk::Write(link, error);
  if (!bytes) {
    std::cerr << "mklnk: " << error << "\n";
    return 1;
  }
  // The bytes go to OUT.lnk.tmp and are renamed to OUT.lnk only after a complete write, so a
  // failed write leaves no partial link; the .tmp is removed on failure.
  std::string tmp = std::string(argv[2]) + ".tmp";
  std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  out.close();
  if (!out || std::rename(tmp.c_str(), argv[2]) != 0) {
    std::cerr << "mklnk: cannot write " << argv[2] << "\n";
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // read takes exactly one file; write needs at least OUT.lnk and TARGET.
  if (argc == 3 && std::string(argv[1]) == "read") return ReadLink(argv[2]);
  if (argc >= 4 && std::string(argv[1]) == "write") return WriteLink(argc, argv);
  return Usage();
}
