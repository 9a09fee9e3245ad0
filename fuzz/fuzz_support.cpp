/*
 * Sets up the fuzzers' scratch media once per process: a fresh temporary folder with
 * C:\Windows\System below it, made both the current directory and the drive root. WriteFile puts
 * input bytes into a file there and aborts on any failure.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/posix/pathmap.h"

namespace fuzz {

void EnterScratchMedia() {
  static bool done = false;
  if (done) return;
  done = true;
  std::string dir = (std::filesystem::temp_directory_path() / "setup-fuzz-XXXXXX").string();
  // mkdtemp fills in XXXXXX in place, so dir then names the made folder.
  if (!mkdtemp(dir.data())) std::abort();
  std::filesystem::create_directories(std::filesystem::path(dir) / "c" / "Windows" / "System");
  std::filesystem::current_path(dir);
  files::posix::SetDriveRoot(dir);
}

void WriteFile(const char* name, const std::uint8_t* data, std::size_t size) {
  FILE* f = std::fopen(name, "wb");
  if (!f) std::abort();
  // Empty input skips fwrite, leaving an empty file.
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

}  // namespace fuzz
