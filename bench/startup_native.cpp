// Start-up on the in-memory backend: reading setup.inf, the title and the stripes.
// Usage: startup_native SCRATCH_DIR [RUNS]; prints "startup scripted,<median seconds>".
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/bench.h"
#include "platform/scripted/scripted.h"
#include "windows/setup.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 201;
  bench::PrepareScratch(argv[1]);
  std::ofstream("setup.inf", std::ios::binary)
      << "Vellmar Development System, Version 2.0\r\nC:\\Vellmar2\\\r\na.dll\r\nb.dll\r\n";
  std::vector<double> t;
  windows::Session session;
  for (int i = 0; i < runs; ++i) {
    scripted::Reset();
    const double t0 = bench::Now();
    windows::OpenBackdrop(session);
    t.push_back(bench::Now() - t0);
    if (!scripted::Find("setup") || scripted::Find("setup")->Strokes().size() != 251) return 1;
  }
  std::sort(t.begin(), t.end());
  std::printf("startup scripted,%.6f\n", t[t.size() / 2]);
  return 0;
}
