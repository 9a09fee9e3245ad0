// The archive program's native twin, for tests and the benchmark:
//   zipextract ARCHIVE TARGET [-directories] [-overwrite]
// It extracts like zip.exe (same checks, same exit codes) and prints failures on stderr.
#include <fcntl.h>

#include <iostream>
#include <string>

#include "tools/zip/posix_disk.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: zipextract ARCHIVE TARGET [-directories] [-overwrite]\n";
    return vzip::kExitBadCommandLine;
  }
  // The same words zip.exe reads, so both parse them one way.
  std::string line = std::string("zip \"") + argv[2] + "\"";
  for (int i = 3; i < argc; ++i) line += std::string(" ") + argv[i];
  vzip::Options options;
  std::string error;
  if (!vzip::ParseCommandLine(line, options, error)) {
    std::cerr << "zipextract: " << error << "\n";
    return vzip::kExitBadCommandLine;
  }
  int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::cerr << "zipextract: cannot open " << argv[1] << "\n";
    return vzip::kExitDamagedArchive;
  }
  vzip::FileSource archive(fd);
  vzip::PosixDisk disk;
  vzip::Outcome out = vzip::Extract(archive, options, disk);
  if (out.code != vzip::kExitSuccess) std::cerr << "zipextract: " << out.message << "\n";
  return out.code;
}
