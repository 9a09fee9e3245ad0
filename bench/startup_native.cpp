// Start-up on the in-memory backend: reading setup.inf, the title and the stripes.
// Usage: startup_native SCRATCH_DIR [RUNS]; prints "startup scripted,<median seconds>".
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/bench.h"
#include "mediaformat/media_names.h"
#include "mediaformat/setup_inf.h"
#include "platform/scripted/scripted.h"
#include "windows/setup.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 201;
  // Only the side effects count here: the media folder becomes current, where setup.inf is written
  // next.
  bench::PrepareScratch(argv[1]);
  std::string inf;
  if (!mediaformat::WriteSetupInf(
          {"Vellmar Development System, Version 2.0", "C:\\Vellmar2\\", {"a.dll", "b.dll"}}, inf))
    return 1;
  std::ofstream(medianames::kSetupInf, std::ios::binary) << inf;
  std::vector<double> t;
  windows::Session session;
  for (int i = 0; i < runs; ++i) {
    // A window opened by OpenBackdrop stays until the next Reset, so each run starts from none.
    scripted::Reset();
    const double t0 = bench::Now();
    windows::OpenBackdrop(session);
    t.push_back(bench::Now() - t0);
    // A run that does not draw the full "setup" window ends the benchmark with exit 1, rather than
    // counting as fast.
    if (!scripted::Find("setup") || scripted::Find("setup")->Strokes().size() != 251) return 1;
  }
  // The median is the middle element after sorting, e.g. index 100 for the default 201 runs.
  std::sort(t.begin(), t.end());
  std::printf("startup scripted,%.6f\n", t[t.size() / 2]);
  return 0;
}
