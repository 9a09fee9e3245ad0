// Copy throughput of CopySystemFiles beside the platform's plain copy, and peak memory.
// Usage: copy_bench SCRATCH_DIR [RUNS] [once]; prints CSV rows
// "case,ours_s,peer_s,ratio,durable_peer_s,durable_ratio,peak_kib" (ratio = peer / ours).
// The durable peer flushes every file, as ours does; with "once" it flushes the file system
// once after all of them instead (bench.h), and its rows say so.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench.h"
#include "install/actions.h"
#include "install/state.h"

namespace {

namespace fs = std::filesystem;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::vector<std::string> MakeFiles(int count, std::size_t bytes, const char* stem) {
  std::vector<std::string> names;
  std::string block(1 << 20, '\0');
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131 + 7);
  for (int i = 0; i < count; ++i) {
    names.push_back(std::string(stem) + std::to_string(i) + ".dll");
    std::ofstream out(names.back(), std::ios::binary);
    for (std::size_t done = 0; done < bytes; done += block.size())
      out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), bytes - done)));
  }
  return names;
}

// Replacing runs without prompts, as after Yes to All.
struct ReplaceAll : MODULE11::Prompts {
  bool RetryWhenBusy(const std::string&) override { return false; }
  bool ConfirmDirectories(const std::string&) override { return true; }
  MODULE11::Overwrite AskOverwrite(const std::string&) override {
    return MODULE11::Overwrite::YesToAll;
  }
  void ArchiveNotice(const std::string&) override {}
  void FinalReport(const MODULE11::Report&) override {}
  std::string Answerer() const override { return "the benchmark"; }
};

double OursSeconds(const std::vector<std::string>& names, const std::string& sysDir) {
  MODULE11::InstallState s;
  s.SystemDir = sysDir;
  for (std::size_t i = 0; i < names.size(); ++i) s.FileList[i] = names[i];
  s.LastFile = static_cast<int>(names.size()) - 1;
  const double t0 = bench::Now();
  ReplaceAll prompts;
  MODULE11::Report report;
  MODULE11::CopySystemFiles(s, prompts, report);
  const double t = bench::Now() - t0;
  if (!report.Complete()) {
    std::fprintf(stderr, "copy failed: %s\n", report.failedSteps[0].c_str());
    std::exit(1);
  }
  return t;
}

// A fast copy only counts if it is right: the targets must hold the sources' bytes.
void CheckCopies(const std::vector<std::string>& names, const std::string& hostSysDir) {
  std::vector<char> a(64 << 10), b(64 << 10);
  for (const auto& n : names) {
    std::ifstream src(n, std::ios::binary), dst(fs::path(hostSysDir) / n, std::ios::binary);
    while (src && dst) {
      src.read(a.data(), static_cast<std::streamsize>(a.size()));
      dst.read(b.data(), static_cast<std::streamsize>(b.size()));
      if (src.gcount() != dst.gcount() ||
          !std::equal(a.begin(), a.begin() + src.gcount(), b.begin())) {
        std::fprintf(stderr, "copy of %s differs from its source\n", n.c_str());
        std::exit(1);
      }
    }
    if (src.good() != dst.good()) {
      std::fprintf(stderr, "copy of %s differs in size\n", n.c_str());
      std::exit(1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: copy_bench SCRATCH_DIR [RUNS] [once]\n");
    return 2;
  }
  const std::string scratch = fs::absolute(argv[1]).string();  // it changes folder
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  const bool eachFile = !(argc > 3 && std::string(argv[3]) == "once");
  const std::string sysDir = bench::PrepareScratch(scratch);
  const std::string hostSys = (fs::path(scratch) / "sys").string();

  struct Set {
    const char* name;
    int count;
    std::size_t bytes;
  };
  // The last set shows whether peak memory grows with the size of a file.
  for (const Set& set : {Set{"51x1MB", 51, std::size_t(1) << 20}, Set{"8x64MB", 8, 64u << 20},
                         Set{"2x256MB", 2, 256u << 20}}) {
    const auto names = MakeFiles(set.count, set.bytes, set.name);
    const std::vector<std::string> dirs = {fs::current_path().string(), hostSys};
    for (bool replace : {false, true}) {
      std::vector<double> ours, peer, durable;
      for (int r = 0; r < runs; ++r) {
        // Rotate who goes first so nobody always meets a warmer cache.
        for (int turn = 0; turn < 3; ++turn) {
          if (!replace) bench::EmptyFolder(hostSys);
          bench::Settle(dirs);
          switch ((turn + r) % 3) {
            case 0:
              ours.push_back(OursSeconds(names, sysDir));
              if (r == 0) CheckCopies(names, hostSys);
              break;
            case 1:
              peer.push_back(bench::PeerCopySeconds(names, hostSys, replace, false));
              break;
            default:
              durable.push_back(bench::PeerCopySeconds(names, hostSys, replace, true, eachFile));
          }
        }
      }
      const double o = Median(ours), p = Median(peer), d = Median(durable);
      std::printf("%s %s%s,%.4f,%.4f,%.3f,%.4f,%.3f,%ld\n", set.name, replace ? "replace" : "fresh",
                  eachFile ? "" : " flush-once", o, p, p / o, d, d / o, bench::PeakKiB());
      std::fflush(stdout);
    }
    for (const auto& n : names) fs::remove(n);
    bench::EmptyFolder(hostSys);
  }
  return 0;
}
