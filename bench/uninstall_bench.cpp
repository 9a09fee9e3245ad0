// Uninstall time against the number of product files: the time per file should stay flat.
// Every tenth file was changed since the install, so it stays and is looked up as one setup
// placed.
// Usage: uninstall_bench SCRATCH_DIR N...; prints CSV rows "uninstall N files,<seconds>" and
// "uninstall N files per file,<seconds>", the other columns empty.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/sha256.h"
#include "uninstall/record.h"
#include "uninstall/registration.h"
#include "uninstall/trust.h"
#include "uninstall/uninstall.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "Benchmark Product";
constexpr const char* kFolder = "C:\\Product\\";
constexpr std::int64_t kPlaced = 1765600000;

struct Quiet : uninstall::UninstallPrompts {
  bool RetryWhenBusy(const std::string&) override { return false; }
  bool Confirm(const std::string&) override { return true; }
  void Tell(const std::string&) override {}
};

// `count` empty files in folders of 1,000, and a sealed record of them; every tenth is
// recorded one byte longer than it is.
bool PlaceProduct(const std::string& hostRoot, int count) {
  uninstall::InstallRecord r;
  r.product = r.key = kKey;
  r.installDir = kFolder;
  r.createdInstallDir = true;
  r.systemDirs = {"C:\\sys\\"};
  for (int i = 0; i < count; ++i) {
    const std::string folder = "module-" + std::to_string(i / 1000);
    const std::string name = "resource-" + std::to_string(i) + ".dat";
    if (i % 1000 == 0) {
      r.productFolders.push_back(folder);
      fs::create_directories(fs::path(hostRoot) / "c" / "Product" / folder);
    }
    const std::uint64_t size = i % 10 == 0 ? 1 : 0;
    r.productFiles.push_back({folder + "\\" + name, size, "utc:" + std::to_string(kPlaced)});
    const std::string host = hostRoot + "/c/Product/" + folder + "/" + name;
    const int fd = ::open(host.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd < 0) return false;
    const timespec times[2] = {{kPlaced, 0}, {kPlaced, 0}};
    const bool timed = ::futimens(fd, times) == 0;
    ::close(fd);
    if (!timed) return false;
  }
  const std::string text = uninstall::WriteRecord(r);
  const std::vector<registry::Value> entry = {{uninstall::kLocationValue, kFolder, false, 0},
                                              {uninstall::kSealValue, sha256::Hex(text), false, 0}};
  return files::WriteWhole(std::string(kFolder) + uninstall::kRecordName, text) == err::kOk &&
         registry::WriteUninstallEntry(kKey, entry) == err::kOk;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string hostRoot = fs::absolute(argv[1]).string();
  for (int i = 2; i < argc; ++i) {
    const int count = std::atoi(argv[i]);
    fs::remove_all(hostRoot);
    bench::PrepareScratch(hostRoot);
    if (!PlaceProduct(hostRoot, count)) return 1;
    Quiet quiet;
    const double t0 = bench::Now();
    const int code = uninstall::Uninstall(kFolder, "C:\\media\\setup.exe", quiet);
    const double seconds = bench::Now() - t0;
    // What changed stays: the rest is gone.
    long left = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(hostRoot) / "c" / "Product"))
      left += e.is_regular_file() ? 1 : 0;
    if (code != 4 || left != (count + 9) / 10) {
      std::fprintf(stderr, "uninstall_bench: exit %d, %ld files left\n", code, left);
      return 1;
    }
    std::printf("uninstall %d files,%.3f,,,,,\n", count, seconds);
    std::printf("uninstall %d files per file,%.9f,,,,,\n", count, seconds / count);
    std::fflush(stdout);
  }
  return 0;
}
