#include <windows.h>
// after <windows.h>, which it needs
#include <psapi.h>

#include <cstdlib>
#include <filesystem>

#include "bench/bench.h"

namespace bench {

namespace fs = std::filesystem;

double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

std::string PrepareScratch(const std::string& hostDir) {
  fs::create_directories(fs::path(hostDir) / "media");
  fs::create_directories(fs::path(hostDir) / "sys");
  fs::current_path(fs::path(hostDir) / "media");
  return fs::absolute(fs::path(hostDir) / "sys").string() + "\\";
}

void EmptyFolder(const std::string& hostDir) {
  for (const auto& e : fs::directory_iterator(hostDir)) fs::remove_all(e);
}

// Windows has no sync of a whole volume for a plain user; each file is flushed instead.
void Settle(const std::vector<std::string>& hostDirs) {
  for (const auto& dir : hostDirs)
    for (const auto& e : fs::directory_iterator(dir)) {
      HANDLE h = CreateFileW(e.path().wstring().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             0, nullptr);
      if (h == INVALID_HANDLE_VALUE) continue;
      FlushFileBuffers(h);
      CloseHandle(h);
    }
}

// Flushes each file whether or not eachFile asks it: Windows has no one flush of a volume for
// a plain user.
double PeerCopySeconds(const std::vector<std::string>& names, const std::string& hostSysDir,
                       bool replace, bool durable, bool) {
  const double t0 = Now();
  for (const auto& n : names) {
    const std::wstring target = fs::path(hostSysDir + "\\" + n).wstring();
    if (!CopyFileW(fs::path(n).wstring().c_str(), target.c_str(), replace ? FALSE : TRUE))
      std::exit(1);
    if (durable) {
      HANDLE h = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      if (h == INVALID_HANDLE_VALUE || !FlushFileBuffers(h)) std::exit(1);
      CloseHandle(h);
    }
  }
  return Now() - t0;
}

long PeakKiB() {
  PROCESS_MEMORY_COUNTERS pmc{};
  GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
  return static_cast<long>(pmc.PeakWorkingSetSize / 1024);
}

}  // namespace bench
