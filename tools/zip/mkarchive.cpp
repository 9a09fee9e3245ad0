// Packs a folder into a self-extracting archive: mkarchive STUB FOLDER OUT
// or lists and verifies one: mkarchive --list ARCHIVE
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/zip/archive.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary; the result is the input stream's state, which is false when the
// file could not be opened.
bool Slurp(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return static_cast<bool>(in);
}

// Prints each entry's size and name separated by a tab; a file that cannot be read or parsed as an
// archive gives exit code 1 with the reason on stderr.
int List(const fs::path& archive) {
  std::string image;
  if (!Slurp(archive, image)) {
    std::cerr << "mkarchive: cannot read " << archive << "\n";
    return 1;
  }
  vzip::ReadResult r = vzip::ReadArchive(image);
  if (!r.ok) {
    std::cerr << "mkarchive: " << archive.string() << ": " << r.error << "\n";
    return 1;
  }
  for (const vzip::Entry& e : r.entries) std::cout << e.data.size() << "\t" << e.name << "\n";
  return 0;
}

// Collects every regular file below the folder, packs them in name order behind the stub, and
// replaces outPath only after the whole image has been written.
int Pack(const fs::path& stubPath, const fs::path& folder, const fs::path& outPath) {
  std::string stub;
  if (!Slurp(stubPath, stub)) {
    std::cerr << "mkarchive: cannot read the stub " << stubPath << "\n";
    return 1;
  }
  std::vector<vzip::FileEntry> entries;
  std::error_code ec;
  // Iteration stops at the first error; ec is then tested together with the empty case after the
  // loop.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    // Names are relative to the folder with "/" separators; any name IsSafeName rejects stops the
    // whole run rather than being skipped.
    vzip::FileEntry e{fs::relative(it->path(), folder).generic_string(), {}};
    if (!vzip::IsSafeName(e.name) || !Slurp(it->path(), e.data)) {
      std::cerr << "mkarchive: cannot pack " << it->path() << "\n";
      return 1;
    }
    entries.push_back(std::move(e));
  }
  if (ec || entries.empty()) {
    std::cerr << "mkarchive: nothing to pack in " << folder << "\n";
    return 1;
  }
  // In name order, so the same folder always gives the same archive.
  std::sort(entries.begin(), entries.end(),
            [](const vzip::FileEntry& a, const vzip::FileEntry& b) { return a.name < b.name; });
  // The image is assembled wholly in memory before anything is written.
  std::string image = vzip::AppendPayload(stub, vzip::BuildPayload(entries));
  // Writing to OUT.tmp and renaming leaves an existing OUT untouched when the write fails.
  fs::path tmp = outPath;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    if (!out.flush()) {
      std::cerr << "mkarchive: cannot write " << tmp << "\n";
      fs::remove(tmp, ec);
      return 1;
    }
  }
  fs::rename(tmp, outPath, ec);
  if (ec) {
    std::cerr << "mkarchive: cannot write " << outPath << ": " << ec.message() << "\n";
    return 1;
  }
  std::cout << "packed " << entries.size() << " files into " << outPath.string() << "\n";
  return 0;
}

}  // namespace

// Exit 2 for a misused command, 1 for any failure inside List or Pack.
int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--list") return List(argv[2]);
  if (argc == 4) return Pack(argv[1], argv[2], argv[3]);
  std::cerr << "usage: mkarchive STUB FOLDER OUT | mkarchive --list ARCHIVE\n";
  return 2;
}
