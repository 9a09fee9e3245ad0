#include "zipfile/central_directory.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <set>

#include "platform/utf8.h"
#include "platform/winnames.h"

namespace zipfile {
namespace {

constexpr std::uint32_t kLocalSig = 0x04034b50;
constexpr std::uint32_t kCentralSig = 0x02014b50;
constexpr std::uint32_t kEndSig = 0x06054b50;
constexpr std::uint32_t kEnd64Sig = 0x06064b50;
constexpr std::uint32_t kLocator64Sig = 0x07064b50;
constexpr std::size_t kEndSize = 22, kLocator64Size = 20, kEnd64Size = 56;
constexpr std::size_t kCentralSize = 46, kLocalSize = 30;
constexpr std::size_t kMaxComment = 0xFFFF;
// A plain archive may carry that much behind its end record, as some tools leave it.
constexpr std::size_t kMaxTrailer = 64 * 1024;

// Little-endian fields of a record held in memory; an overrun marks it bad.
struct Fields {
  const unsigned char* p;
  std::size_t size;
  std::size_t pos = 0;
  bool bad = false;

  std::uint64_t Le(int n) {  // n <= 8
    if (bad || size - pos < static_cast<std::size_t>(n)) {
      bad = true;
      return 0;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(p[pos + i]) << (8 * i);
    pos += n;
    return v;
  }
  std::string_view Take(std::size_t n) {
    if (bad || size - pos < n) {
      bad = true;
      return {};
    }
    std::string_view v(reinterpret_cast<const char*>(p + pos), n);
    pos += n;
    return v;
  }
};

Fields Over(std::string_view bytes) {
  return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
}

// Reads the central directory front to back in blocks, so its size costs no memory.
class DirectoryReader {
 public:
  DirectoryReader(Source& s, std::uint64_t start, std::uint64_t end)
      : source_(s), next_(start), end_(end) {}
  // The next n bytes, valid until the next call; empty view and false past the end.
  bool Take(std::size_t n, std::string_view& out) {
    if (buffer_.size() - pos_ < n) {
      buffer_.erase(0, pos_);
      pos_ = 0;
      std::size_t want = static_cast<std::size_t>(
          std::min<std::uint64_t>(end_ - next_, std::max<std::size_t>(n, kBlock)));
      std::size_t have = buffer_.size();
      buffer_.resize(have + want);
      if (!source_.ReadAt(next_, buffer_.data() + have, want)) return false;
      next_ += want;
      if (buffer_.size() < n) return false;
    }
    out = std::string_view(buffer_).substr(pos_, n);
    pos_ += n;
    return true;
  }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  Source& source_;
  std::uint64_t next_, end_;
  std::string buffer_;
  std::size_t pos_ = 0;
};

// CP437, the code page of ZIP names without the UTF-8 flag, from 0x80 upwards.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Without the UTF-8 flag a name is CP437 by the format, but Info-ZIP on Unix stores the
// system's UTF-8 bytes unflagged; a name that is valid UTF-8 is taken as such, as unzip does.
std::string DecodeName(std::string_view raw, bool utf8Flag, bool& ok) {
  ok = true;
  if (utf8Flag || utf8::Valid(raw)) {
    ok = utf8::Valid(raw);
    return std::string(raw);
  }
  std::string out;
  for (char ch : raw) {
    unsigned char c = static_cast<unsigned char>(ch);
    utf8::Append(out, c < 0x80 ? c : kCp437High[c - 0x80]);
  }
  return out;
}

bool IsLink(std::uint16_t madeBy, std::uint32_t external) {
  const int host = madeBy >> 8;
  const bool unixLike = host == 3 || host == 19;  // Unix, OS X
  if (unixLike && ((external >> 16) & 0170000) == 0120000) return true;
  const bool windowsLike = host == 0 || host == 10 || host == 11 || host == 14;
  return windowsLike && (external & 0x400);  // FILE_ATTRIBUTE_REPARSE_POINT
}

struct EndRecord {
  std::uint64_t count = 0, dirSize = 0, dirOffset = 0;
  std::uint64_t dirEnd = 0;  // where the central directory should end in the file
  std::string comment;       // the archive's, as stored
};

// Where the archive must end. A PE program's certificate table lies outside the signed hash,
// so anything in it or behind it could be swapped in after signing: the archive ends right
// before that table (after at most 7 zero bytes that align it), or at the end of an unsigned
// program, and the table must reach the end of the file. A plain archive may still have a
// trailer.
struct Bounds {
  std::uint64_t end = 0;  // the end record's window ends here
  bool exact = false;     // the end record must end there
};

enum class Layout { kPlain, kProgram, kBad };

Layout ProgramLayout(Source& source, Bounds& bounds, std::string& error) {
  const std::uint64_t size = source.Size();
  bounds = {size, false};
  unsigned char dos[64];
  if (size < sizeof dos || !source.ReadAt(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z')
    return Layout::kPlain;
  Fields d{dos, sizeof dos};
  d.Take(0x3C);
  const std::uint64_t pe = d.Le(4);
  unsigned char head[24 + 2];  // signature, file header, optional header's magic
  if (pe > size || size - pe < sizeof head || !source.ReadAt(pe, head, sizeof head))
    return Layout::kPlain;
  Fields h{head, sizeof head};
  if (h.Le(4) != 0x00004550) return Layout::kPlain;  // "PE\0\0"
  h.Take(16);
  const std::size_t optionalSize = h.Le(2);
  h.Le(2);
  const std::uint64_t magic = h.Le(2);
  if (magic != 0x10b && magic != 0x20b) return Layout::kPlain;
  const std::size_t countAt = magic == 0x10b ? 92 : 108, dirsAt = countAt + 4;
  const std::size_t securityAt = dirsAt + 4 * 8;  // IMAGE_DIRECTORY_ENTRY_SECURITY
  bounds.exact = true;
  std::uint64_t tableAt = 0, tableSize = 0;
  unsigned char opt[112 + 5 * 8];
  if (optionalSize >= securityAt + 8 && size - pe - 24 >= securityAt + 8 &&
      source.ReadAt(pe + 24, opt, securityAt + 8)) {
    Fields o{opt, securityAt + 8};
    o.Take(countAt);
    if (o.Le(4) > 4) {
      o.Take(securityAt - dirsAt);
      tableAt = o.Le(4);
      tableSize = o.Le(4);
    }
  }
  if (tableSize == 0) return Layout::kProgram;
  if (tableAt > size || tableSize > size - tableAt || tableAt + tableSize != size) {
    error = "The archive is damaged: data follows the program's signature.";
    return Layout::kBad;
  }
  bounds.end = tableAt;
  return Layout::kProgram;
}

// Whether an end record ending at `end` of the window closes it: exactly, or before the zero
// bytes that align a certificate table.
bool ClosesWindow(std::string_view window, std::size_t end, bool exact) {
  if (!exact) return true;
  if (end > window.size() || window.size() - end >= 8) return false;
  return window.find_first_not_of('\0', end) == std::string_view::npos;
}

// Finds the end record (and its ZIP64 twin) near the end of the archive.
bool FindEnd(Source& source, EndRecord& end, std::string& error) {
  Bounds bounds;
  if (ProgramLayout(source, bounds, error) == Layout::kBad) return false;
  const std::uint64_t size = bounds.end;
  const std::size_t reach = kEndSize + kMaxComment + (bounds.exact ? 7 : kMaxTrailer);
  const std::size_t window = static_cast<std::size_t>(std::min<std::uint64_t>(size, reach));
  std::string tail(window, '\0');
  if (window < kEndSize || !source.ReadAt(size - window, tail.data(), window)) {
    error = "The archive is damaged or cut short: its table of contents is missing.";
    return false;
  }
  const std::uint64_t tailStart = size - window;
  for (std::size_t at = window - kEndSize + 1; at-- > 0;) {
    Fields f = Over(std::string_view(tail).substr(at));
    if (f.Le(4) != kEndSig) continue;
    std::uint64_t disk = f.Le(2), dirDisk = f.Le(2), here = f.Le(2), count = f.Le(2);
    std::uint64_t dirSize = f.Le(4), dirOffset = f.Le(4), comment = f.Le(2);
    if (at + kEndSize + comment > window || disk != dirDisk || here != count) continue;
    if (!ClosesWindow(tail, at + kEndSize + comment, bounds.exact)) continue;
    if (disk != 0) {
      error = "The archive is split into parts; this program reads whole archives only.";
      return false;
    }
    end = {count, dirSize, dirOffset, tailStart + at, tail.substr(at + kEndSize, comment)};
    if (tailStart + at < kLocator64Size) return true;
    // ZIP64: the locator sits right before the end record and points at the wider record,
    // whether or not the classic fields overflowed.
    const std::uint64_t locatorAt = tailStart + at - kLocator64Size;
    unsigned char loc[kLocator64Size], rec[kEnd64Size];
    if (!source.ReadAt(locatorAt, loc, sizeof loc)) break;
    Fields l{loc, sizeof loc};
    if (l.Le(4) != kLocator64Sig) return true;  // 0xFFFF entries without ZIP64 is legal
    l.Le(4);
    std::uint64_t stated = l.Le(8);
    // Behind a stub whose offsets were not fixed the record is not where it says; it is
    // still right before the locator when it carries no extensible data.
    std::uint64_t recordAt = stated;
    unsigned char sig[4];
    if (recordAt > locatorAt || !source.ReadAt(recordAt, sig, 4) ||
        Fields{sig, 4}.Le(4) != kEnd64Sig)
      recordAt = locatorAt >= kEnd64Size ? locatorAt - kEnd64Size : 0;
    if (!source.ReadAt(recordAt, rec, sizeof rec)) break;
    Fields r{rec, sizeof rec};
    if (r.Le(4) != kEnd64Sig) break;
    r.Take(8 + 2 + 2 + 4 + 4);  // record size, versions, disk numbers
    std::uint64_t here64 = r.Le(8), count64 = r.Le(8);
    end.dirSize = r.Le(8);
    end.dirOffset = r.Le(8);
    end.count = count64;
    end.dirEnd = recordAt;
    if (here64 != count64) break;
    return true;
  }
  error = "The archive is damaged or cut short: its table of contents is missing.";
  return false;
}

struct Extras {
  std::optional<std::int64_t> unixTime;
  std::optional<std::string> unicodeName;
  bool bad = false;
};

// The extra fields this reader uses: ZIP64 sizes and offset (only for the fields that are
// 0xFFFFFFFF in the header), Info-ZIP's extended timestamp and its Unicode path.
Extras ReadExtras(std::string_view extra, std::string_view rawName, Entry& e, bool wideSize,
                  bool widePacked, bool wideOffset) {
  Extras x;
  Fields f = Over(extra);
  bool sawZip64 = false;
  while (f.size - f.pos >= 4) {
    std::uint64_t id = f.Le(2), len = f.Le(2);
    Fields d = Over(f.Take(len));
    if (f.bad) break;
    if (id == 0x0001) {
      sawZip64 = true;
      if (wideSize) e.size = d.Le(8);
      if (widePacked) e.packedSize = d.Le(8);
      if (wideOffset) e.localHeader = d.Le(8);
      if (d.bad) x.bad = true;
    } else if (id == 0x5455 && len >= 5) {
      if (d.Le(1) & 1) x.unixTime = static_cast<std::int32_t>(d.Le(4));
    } else if (id == 0x7075 && len >= 5 && d.Le(1) == 1) {
      std::uint32_t crc = static_cast<std::uint32_t>(d.Le(4));
      std::string_view name = d.Take(len - 5);
      if (crc != crc32(0, reinterpret_cast<const Bytef*>(rawName.data()),
                       static_cast<uInt>(rawName.size())))
        continue;  // stale: the name was changed after the field was written
      if (!utf8::Valid(name)) x.bad = true;
      x.unicodeName = std::string(name);
    }
  }
  if ((wideSize || widePacked || wideOffset) && !sawZip64) x.bad = true;
  return x;
}

}  // namespace

bool MemorySource::ReadAt(std::uint64_t offset, void* into, std::size_t n) {
  if (offset > bytes_.size() || bytes_.size() - offset < n) return false;
  std::memcpy(into, bytes_.data() + offset, n);
  return true;
}

bool IsSafeName(std::string_view name) {
  if (name.empty()) return false;
  for (std::size_t start = 0;;) {
    std::size_t slash = name.find('/', start);
    if (!winnames::IsPlainName(name.substr(start, slash - start))) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

Catalog ReadCatalog(Source& source) {
  Catalog c;
  auto fail = [&c](Problem p, std::string why) {
    c.problem = p;
    c.error = std::move(why);
    c.entries.clear();
    return c;
  };
  EndRecord end;
  std::string why;
  if (!FindEnd(source, end, why)) return fail(Problem::kDamaged, why);
  // Offsets count from the archive's start; a stub in front shifts them all alike.
  if (end.dirSize > end.dirEnd)
    return fail(Problem::kDamaged, "The archive is damaged: its table of contents is too large.");
  const std::uint64_t dirStart = end.dirEnd - end.dirSize;
  if (end.dirOffset > dirStart)
    return fail(Problem::kDamaged, "The archive is damaged: its table of contents is misplaced.");
  const std::uint64_t shift = dirStart - end.dirOffset;
  c.directoryStart = dirStart;

  DirectoryReader dir(source, dirStart, end.dirEnd);
  std::set<std::string> names, files, folders;
  const std::string damaged = "The archive is damaged: the table of contents is malformed";
  for (std::uint64_t i = 0; i < end.count; ++i) {
    std::string_view fixed, rawName, extra, comment;
    if (!dir.Take(kCentralSize, fixed)) return fail(Problem::kDamaged, damaged + ".");
    Fields h = Over(fixed);
    if (h.Le(4) != kCentralSig) return fail(Problem::kDamaged, damaged + ".");
    Entry e;
    std::uint16_t madeBy = static_cast<std::uint16_t>(h.Le(2));
    h.Le(2);  // version needed
    std::uint16_t flags = static_cast<std::uint16_t>(h.Le(2));
    e.method = static_cast<std::uint16_t>(h.Le(2));
    e.dosTime = static_cast<std::uint16_t>(h.Le(2));
    e.dosDate = static_cast<std::uint16_t>(h.Le(2));
    e.crc = static_cast<std::uint32_t>(h.Le(4));
    e.packedSize = h.Le(4);
    e.size = h.Le(4);
    std::size_t nameLen = h.Le(2), extraLen = h.Le(2), commentLen = h.Le(2);
    std::uint64_t diskStart = h.Le(2);
    h.Le(2);  // internal attributes
    std::uint32_t external = static_cast<std::uint32_t>(h.Le(4));
    e.localHeader = h.Le(4);
    std::string nameCopy;
    if (!dir.Take(nameLen, rawName)) return fail(Problem::kDamaged, damaged + ".");
    nameCopy = rawName;  // the reader's buffer moves on
    if (!dir.Take(extraLen, extra)) return fail(Problem::kDamaged, damaged + ".");
    const bool wideSize = e.size == 0xFFFFFFFF, widePacked = e.packedSize == 0xFFFFFFFF;
    const bool wideOffset = e.localHeader == 0xFFFFFFFF;
    Extras x = ReadExtras(extra, nameCopy, e, wideSize, widePacked, wideOffset);
    if (!dir.Take(commentLen, comment)) return fail(Problem::kDamaged, damaged + ".");
    bool utf8 = true;
    e.name = x.unicodeName ? *x.unicodeName : DecodeName(nameCopy, flags & 0x0800, utf8);
    e.unixTime = x.unixTime;
    const std::string label = "\"" + e.name + "\"";
    if (x.bad || !utf8 || (diskStart != 0 && diskStart != 0xFFFF))
      return fail(Problem::kDamaged,
                  "The archive is damaged: the entry " + label + " has a malformed header.");
    if (e.name.size() > 1 && e.name.back() == '/') {
      e.isFolder = true;
      e.name.pop_back();
    }
    if (flags & 0x0041 || e.method == 99)
      return fail(
          Problem::kRefused,
          "The entry " + label + " is encrypted; this program extracts no encrypted files.");
    if (IsLink(madeBy, external))
      return fail(Problem::kRefused,
                  "The entry " + label + " is a link; this program extracts no links.");
    if (!IsSafeName(e.name))
      return fail(Problem::kRefused,
                  "The entry " + label +
                      " would be written outside the target folder or under a name Windows "
                      "does not allow.");
    if (e.method != 0 && e.method != 8)
      return fail(Problem::kRefused, "The entry " + label + " is compressed with method " +
                                         std::to_string(e.method) +
                                         ", which this program cannot read.");
    if ((e.method == 0 && e.packedSize != e.size) || (e.isFolder && e.size != 0))
      return fail(Problem::kDamaged,
                  "The archive is damaged: the sizes of the entry " + label + " disagree.");
    e.localHeader += shift;
    if (e.localHeader > dirStart || dirStart - e.localHeader < kLocalSize ||
        e.packedSize > dirStart - e.localHeader - kLocalSize)
      return fail(Problem::kDamaged,
                  "The archive is damaged: the data of the entry " + label + " lies outside it.");
    // Windows does not tell names apart by case, nor a file from a folder of the same name.
    std::string key = winnames::Folded(e.name);
    if (!names.insert(key).second)
      return fail(Problem::kRefused, "The entry " + label + " is in the archive twice.");
    (e.isFolder ? folders : files).insert(key);
    for (std::size_t s = key.find('/'); s != std::string::npos; s = key.find('/', s + 1))
      folders.insert(key.substr(0, s));
    if (!e.isFolder) c.totalSize += e.size;
    c.entries.push_back(std::move(e));
  }
  for (const std::string& f : files)
    if (folders.count(f))
      return fail(Problem::kRefused,
                  "The archive uses the name \"" + f + "\" for a file and for a folder.");
  return c;
}

std::string ReadComment(Source& source) {
  EndRecord end;
  std::string why;
  if (!FindEnd(source, end, why)) return {};
  bool utf8 = true;
  std::string text = DecodeName(end.comment, false, utf8);
  return utf8 ? text : std::string();
}

CivilTime DosTime(const Entry& e) {
  return {1980 + (e.dosDate >> 9), (e.dosDate >> 5) & 15, e.dosDate & 31,
          e.dosTime >> 11,         (e.dosTime >> 5) & 63, (e.dosTime & 31) * 2};
}

std::int64_t StampedTime(const Entry& e) {
  if (e.unixTime) return *e.unixTime;
  const CivilTime c = DosTime(e);
  std::tm tm{};
  tm.tm_year = c.year - 1900;
  tm.tm_mon = c.month - 1;
  tm.tm_mday = c.day;
  tm.tm_hour = c.hour;
  tm.tm_min = c.minute;
  tm.tm_sec = c.second;
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

bool LocateData(Source& source, const Entry& entry, std::uint64_t directoryStart,
                std::uint64_t& dataStart, std::string& error) {
  unsigned char h[kLocalSize];
  error = "The archive is damaged: the entry \"" + entry.name + "\" cannot be found in it.";
  if (!source.ReadAt(entry.localHeader, h, sizeof h)) return false;
  Fields f{h, sizeof h};
  if (f.Le(4) != kLocalSig) return false;
  f.Le(2);
  std::uint16_t flags = static_cast<std::uint16_t>(f.Le(2));
  std::uint16_t method = static_cast<std::uint16_t>(f.Le(2));
  f.Take(4 + 4 + 4 + 4);  // time, date, CRC and sizes: the central directory counts
  std::uint64_t nameLen = f.Le(2), extraLen = f.Le(2);
  if (method != entry.method || (flags & 0x0041)) return false;
  dataStart = entry.localHeader + kLocalSize + nameLen + extraLen;
  return dataStart <= directoryStart && directoryStart - dataStart >= entry.packedSize;
}

}  // namespace zipfile
