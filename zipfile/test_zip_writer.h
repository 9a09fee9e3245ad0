#pragma once
// Builds small ZIP archives in memory for the tests, with every knob a crafted archive
// needs: method, flags, host and attributes, ZIP64 fields, a stub in front. Data is deflated
// by zlib. Not for shipping: it holds everything in memory.
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ziptest {

struct Item {
  Item(std::string n, std::string d, std::uint16_t m = 8, std::uint16_t f = 0,
       std::uint16_t host = 0x031E, std::uint32_t attributes = 0100644u << 16)
      : name(std::move(n)),
        data(std::move(d)),
        method(m),
        flags(f),
        madeBy(host),
        external(attributes) {}
  std::string name;
  std::string data;
  std::uint16_t method;
  std::uint16_t flags;
  std::uint16_t madeBy;  // default: Unix, version 3.0
  std::uint32_t external;
  bool zip64 = false;  // sizes and offset in a ZIP64 extra field
  std::optional<std::int32_t> unixTime;
  std::uint16_t dosDate = (44 << 9) | (6 << 5) | 15;   // 2024-06-15
  std::uint16_t dosTime = (13 << 11) | (30 << 5) | 5;  // 13:30:10
};

struct Built {
  std::string bytes;
  std::vector<std::size_t> dataStart;  // where each item's stored bytes begin
  std::size_t directoryStart = 0, endStart = 0;
};

inline void Le(std::string& o, std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) o.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline std::string RawDeflate(const std::string& in) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, in.size()) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

inline std::uint32_t Crc(const std::string& s) {
  return static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

// stub: bytes in front. fixOffsets: offsets count from the file's start (as after zip -A),
// else from the archive's. zip64End: ZIP64 end records with 0xFFFF... in the classic one.
// comment: the archive's comment.
inline Built Build(const std::vector<Item>& items, const std::string& stub = "",
                   bool fixOffsets = true, bool zip64End = false, const std::string& comment = "") {
  Built b;
  b.bytes = stub;
  const std::size_t base = fixOffsets ? 0 : stub.size();
  std::string dir;
  for (const Item& it : items) {
    const std::string packed = it.method == 8 ? RawDeflate(it.data) : it.data;
    const std::size_t local = b.bytes.size() - base;
    std::string extra;
    if (it.zip64) {
      Le(extra, 1, 2);
      Le(extra, 24, 2);
      Le(extra, it.data.size(), 8);
      Le(extra, packed.size(), 8);
      Le(extra, local, 8);
    }
    if (it.unixTime) {
      Le(extra, 0x5455, 2);
      Le(extra, 5, 2);
      Le(extra, 1, 1);
      Le(extra, static_cast<std::uint32_t>(*it.unixTime), 4);
    }
    const std::uint64_t wide = 0xFFFFFFFF;
    auto header = [&](std::string& o, bool central) {
      Le(o, central ? 0x02014b50 : 0x04034b50, 4);
      if (central) Le(o, it.madeBy, 2);
      Le(o, it.zip64 ? 45 : 20, 2);
      Le(o, it.flags, 2);
      Le(o, it.method, 2);
      Le(o, it.dosTime, 2);
      Le(o, it.dosDate, 2);
      Le(o, Crc(it.data), 4);
      Le(o, it.zip64 ? wide : packed.size(), 4);
      Le(o, it.zip64 ? wide : it.data.size(), 4);
      Le(o, it.name.size(), 2);
      Le(o, extra.size(), 2);
      if (central) {
        Le(o, 0, 2);  // comment
        Le(o, 0, 2);  // disk
        Le(o, 0, 2);  // internal attributes
        Le(o, it.external, 4);
        Le(o, it.zip64 ? wide : local, 4);
      }
      o += it.name;
      o += extra;
    };
    header(b.bytes, false);
    b.dataStart.push_back(b.bytes.size());
    b.bytes += packed;
    header(dir, true);
  }
  b.directoryStart = b.bytes.size();
  const std::size_t dirOffset = b.directoryStart - base;
  b.bytes += dir;
  if (zip64End) {
    const std::size_t recordAt = b.bytes.size() - base;
    Le(b.bytes, 0x06064b50, 4);
    Le(b.bytes, 44, 8);
    Le(b.bytes, 45, 2);
    Le(b.bytes, 45, 2);
    Le(b.bytes, 0, 4);
    Le(b.bytes, 0, 4);
    Le(b.bytes, items.size(), 8);
    Le(b.bytes, items.size(), 8);
    Le(b.bytes, dir.size(), 8);
    Le(b.bytes, dirOffset, 8);
    Le(b.bytes, 0x07064b50, 4);
    Le(b.bytes, 0, 4);
    Le(b.bytes, recordAt, 8);
    Le(b.bytes, 1, 4);
  }
  b.endStart = b.bytes.size();
  Le(b.bytes, 0x06054b50, 4);
  Le(b.bytes, 0, 2);
  Le(b.bytes, 0, 2);
  Le(b.bytes, zip64End ? 0xFFFF : items.size(), 2);
  Le(b.bytes, zip64End ? 0xFFFF : items.size(), 2);
  Le(b.bytes, zip64End ? 0xFFFFFFFF : dir.size(), 4);
  Le(b.bytes, zip64End ? 0xFFFFFFFF : dirOffset, 4);
  Le(b.bytes, comment.size(), 2);
  b.bytes += comment;
  return b;
}

}  // namespace ziptest
