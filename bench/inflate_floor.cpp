// The floor for any extractor on this machine: every entry of an archive inflated in memory
// on all cores, nothing written.
//   inflate_floor ARCHIVE [THREADS]
// Reads the table of contents as the extractor does, shares the entries out to THREADS
// threads (default: one per core), inflates each into a reused buffer and checks its size
// and CRC-32, so no work can be skipped. Prints "entries bytes threads" on success; exits 1
// with the entry's name when one does not check out.
#include <fcntl.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/zip/posix_disk.h"

namespace {

constexpr std::size_t kOut = 256 * 1024;

// Inflates (or reads, when stored) one entry; false when its data does not check out.
bool Check(zipfile::Source& archive, const zipfile::Entry& e, std::uint64_t directoryStart,
           std::vector<unsigned char>& in, std::vector<unsigned char>& out) {
  std::uint64_t start = 0;
  std::string why;
  if (!zipfile::LocateData(archive, e, directoryStart, start, why)) return false;
  in.resize(e.packedSize);
  if (!archive.ReadAt(start, in.data(), in.size())) return false;
  uLong crc = crc32(0, nullptr, 0);
  std::uint64_t produced = 0;
  if (e.method == 0) {
    crc = crc32_z(crc, in.data(), in.size());
    produced = in.size();
  } else {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = in.data();
    z.avail_in = static_cast<uInt>(in.size());  // entries here stay below 4 GiB
    int r = Z_OK;
    while (r == Z_OK) {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      r = inflate(&z, Z_NO_FLUSH);
      std::size_t n = out.size() - z.avail_out;
      crc = crc32_z(crc, out.data(), n);
      produced += n;
    }
    inflateEnd(&z);
    if (r != Z_STREAM_END) return false;
  }
  return produced == e.size && crc == e.crc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: inflate_floor ARCHIVE [THREADS]\n");
    return 2;
  }
  vzip::FileSource archive(open(argv[1], O_RDONLY | O_CLOEXEC));
  zipfile::Catalog catalog = zipfile::ReadCatalog(archive);
  if (catalog.problem != zipfile::Problem::kNone) {
    std::fprintf(stderr, "inflate_floor: %s\n", catalog.error.c_str());
    return 1;
  }
  unsigned threads = argc == 3 ? static_cast<unsigned>(std::atoi(argv[2]))
                               : std::max(1u, std::thread::hardware_concurrency());
  std::atomic<std::size_t> next{0};
  std::mutex lock;
  std::string bad;
  auto work = [&] {
    std::vector<unsigned char> in, out(kOut);
    for (std::size_t i; (i = next++) < catalog.entries.size();) {
      const zipfile::Entry& e = catalog.entries[i];
      if (e.isFolder || Check(archive, e, catalog.directoryStart, in, out)) continue;
      std::lock_guard<std::mutex> g(lock);
      bad = e.name;
      next = catalog.entries.size();  // the others stop too
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
  if (!bad.empty()) {
    std::fprintf(stderr, "inflate_floor: the entry \"%s\" does not check out\n", bad.c_str());
    return 1;
  }
  std::printf("%zu %llu %u\n", catalog.entries.size(),
              static_cast<unsigned long long>(catalog.totalSize), std::max(1u, threads));
  return 0;
}
