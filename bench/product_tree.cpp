// Writes a made-up product for the archive benchmark, the same for the same seed:
//   product_tree DIR MEGABYTES FILES SEED
// Files sit in nested folders (up to four levels); about half of the bytes are text-like
// (words from a small vocabulary: compresses about 3:1), the rest random (does not compress).
// Sizes spread from a few hundred bytes to several megabytes, as in a real product.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: product_tree DIR MEGABYTES FILES SEED\n");
    return 2;
  }
  const fs::path root = argv[1];
  const double totalBytes = std::atof(argv[2]) * 1024 * 1024;
  const int files = std::atoi(argv[3]);
  std::mt19937_64 rng(std::strtoull(argv[4], nullptr, 10));

  // Log-uniform sizes, then scaled to the total.
  std::uniform_real_distribution<double> logSize(std::log(300.0), std::log(8e6));
  std::vector<double> sizes(files);
  double sum = 0;
  for (double& s : sizes) sum += (s = std::exp(logSize(rng)));
  const char* words[] = {"vellmar", "resource", "window", "the", "of", "and", "compile",
                         "module", "return", "value", "string", "file", "system", "error",
                         "begin", "end", "procedure", "integer", "record", "handle"};
  std::vector<fs::path> folders = {root};
  std::vector<char> buf;
  for (int i = 0; i < files; ++i) {
    if (folders.size() < 2 || rng() % 12 == 0) {  // a new folder below an existing one
      fs::path parent = folders[rng() % folders.size()];
      if (std::distance(parent.begin(), parent.end()) - std::distance(root.begin(), root.end()) < 4)
        folders.push_back(parent / ("dir" + std::to_string(folders.size())));
    }
    const fs::path folder = folders[rng() % folders.size()];
    fs::create_directories(folder);
    const std::size_t size = static_cast<std::size_t>(sizes[i] * totalBytes / sum);
    const bool text = rng() % 2 == 0;
    buf.resize(size);
    for (std::size_t k = 0; k < size;) {
      if (text) {
        const char* w = words[rng() % 20];
        for (; *w && k < size; ++w) buf[k++] = *w;
        if (k < size) buf[k++] = rng() % 9 == 0 ? '\n' : ' ';
      } else {
        std::uint64_t r = rng();
        for (int b = 0; b < 8 && k < size; ++b) buf[k++] = static_cast<char>(r >> (8 * b));
      }
    }
    std::ofstream out(folder / ("file" + std::to_string(i) + (text ? ".txt" : ".bin")),
                      std::ios::binary);
    out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
  }
  return 0;
}
