/*
 * POSIX side of the bench helpers. The scratch folder gets a drive folder "c" whose "sys" is a
 * symlink to the scratch "sys", so the fixed Windows path "C:\sys\" lands there. Timing uses
 * steady_clock. Settling and the peer copy go through sync and a shell `cp`.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "bench/bench.h"
#include "platform/posix/pathmap.h"

namespace bench {

namespace fs = std::filesystem;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string PrepareScratch(const std::string& hostDir) {
  fs::create_directories(fs::path(hostDir) / "media");
  fs::create_directories(fs::path(hostDir) / "c");
  fs::create_directories(fs::path(hostDir) / "sys");
  // create_directory_symlink fails when the link already exists, so a reused scratch folder needs
  // the old link removed first.
  fs::remove(fs::path(hostDir) / "c" / "sys");
  fs::create_directory_symlink(fs::absolute(fs::path(hostDir) / "sys"),
                               fs::path(hostDir) / "c" / "sys");
  fs::current_path(fs::path(hostDir) / "media");
  // The drive root is the scratch folder itself, so "C:\" maps below it to "c".
  files::posix::SetDriveRoot(fs::absolute(hostDir).string());
  return "C:\\sys\\";
}

void EmptyFolder(const std::string& hostDir) {
  for (const auto& e : fs::directory_iterator(hostDir)) fs::remove_all(e);
}

// The folders are ignored: sync flushes every file system at once.
void Settle(const std::vector<std::string>&) {
  sync();
}

double PeerCopySeconds(const std::vector<std::string>& names, const std::string& hostSysDir, bool,
                       bool durable, bool eachFile) {
  std::string cmd = "cp";
  // The replace flag is not used, since cp overwrites existing targets anyway.
  for (const auto& n : names) cmd += " '" + n + "'";
  cmd += " '" + hostSysDir + "/'";
  if (durable && eachFile) {
    cmd += " && sync -d";
    for (const auto& n : names) cmd += " '" + hostSysDir + "/" + n + "'";
  } else if (durable) {
    cmd += " && sync -f '" + hostSysDir + "'";
  }
  const double t0 = Now();
  // The time includes starting the shell; a failing cp or sync ends the whole benchmark with exit
  // 1.
  if (std::system(cmd.c_str()) != 0) std::exit(1);
  return Now() - t0;
}

long PeakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace bench
