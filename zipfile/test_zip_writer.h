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
  std::optional<std::string> unicodePath;  // Info-ZIP's Unicode path field, for this name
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
// else from the archive's. zip64End: ZIP64 end records with 0xFFFF... in the classic one,
// or with the real values there too when exactClassic. comment: the archive's comment.
inline Built Build(const std::vector<Item>& items, const std::string& stub = "",
                   bool fixOffsets = true, bool zip64End = false, const std::string& comment = "",
                   bool exactClassic = false) {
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
    if (it.unicodePath) {
      Le(extra, 0x7075, 2);
      Le(extra, 5 + it.unicodePath->size(), 2);
      Le(extra, 1, 1);
      Le(extra, Crc(it.name), 4);
      extra += *it.unicodePath;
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
  const bool wideEnd = zip64End && !exactClassic;
  Le(b.bytes, wideEnd ? 0xFFFF : items.size(), 2);
  Le(b.bytes, wideEnd ? 0xFFFF : items.size(), 2);
  Le(b.bytes, wideEnd ? 0xFFFFFFFF : dir.size(), 4);
  Le(b.bytes, wideEnd ? 0xFFFFFFFF : dirOffset, 4);
  Le(b.bytes, comment.size(), 2);
  b.bytes += comment;
  return b;
}

// The smallest PE program header a reader checks: a DOS header pointing at "PE\0\0", a file
// header and a 32-bit optional header with 16 data directories, no sections.
constexpr std::size_t kPeStubSize = 64 + 24 + 224;
constexpr std::size_t kCertificateEntry = 64 + 24 + 96 + 4 * 8;

inline std::string PeStub() {
  std::string s(kPeStubSize, '\0');
  s[0] = 'M';
  s[1] = 'Z';
  s[0x3C] = 64;
  s.replace(64, 4, std::string("PE\0\0", 4));
  s[64 + 4] = 0x4C;  // i386
  s[64 + 5] = 0x01;
  s[64 + 20] = static_cast<char>(224);  // size of the optional header
  s[64 + 24] = 0x0B;                    // PE32
  s[64 + 25] = 0x01;
  s[64 + 24 + 92] = 16;  // data directories
  return s;
}

// Points the program's certificate table (data directory 4) at [offset, offset + size).
inline void SetCertificateTable(std::string& file, std::uint32_t offset, std::uint32_t size) {
  std::string entry;
  Le(entry, offset, 4);
  Le(entry, size, 4);
  file.replace(kCertificateEntry, 8, entry);
}

// A program as signing leaves it: zeros up to a multiple of 8, then a certificate table that
// reaches the end of the file. Gives where the table starts.
inline std::size_t AppendCertificate(std::string& program, const std::string& table) {
  program.append((8 - program.size() % 8) % 8, '\0');
  const std::size_t at = program.size();
  program += table;
  SetCertificateTable(program, static_cast<std::uint32_t>(at),
                      static_cast<std::uint32_t>(table.size()));
  return at;
}

}  // namespace ziptest
