/*
 * Packs named files into a payload, appends it with a trailer to a stub program, and reads such an
 * image back. ReadArchive checks, in order, the trailer, that the payload ends exactly at the
 * trailer, and its FNV-1a hash, then walks the entries with a Cursor. It refuses unsafe or
 * case-insensitively repeated names, and the entries it returns point into the image's bytes.
 */
#include "tools/zip/archive.h"

#include <set>

#include "platform/winnames.h"

namespace vzip {
namespace {

constexpr std::string_view kPayloadMagic = "VZPL";
constexpr std::string_view kTrailerMagic = "VZIPEND1";

void PutLe(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads little-endian integers from a bounded view; any overrun sets failed.
struct Cursor {
  std::string_view bytes;
  std::size_t pos = 0;
  bool failed = false;

  // Failure is sticky: once set, every later read returns 0 or empty, so a chain of reads needs
  // one check at the end. pos never passes the size, so the subtraction cannot wrap.
  std::uint64_t Le(int n) {
    if (failed || bytes.size() - pos < static_cast<std::size_t>(n)) {
      failed = true;
      return 0;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i)
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[pos + i])) << (8 * i);
    pos += n;
    return v;
  }
  std::string_view Take(std::uint64_t n) {
    if (failed || bytes.size() - pos < n) {
      failed = true;
      return {};
    }
    std::string_view v = bytes.substr(pos, n);
    pos += n;
    return v;
  }
};

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

bool IsSafeComponent(std::string_view c) {
  return winnames::IsPlainName(c);
}

}  // namespace

std::uint64_t Fnv1a64(std::string_view bytes) {
  // The FNV-1a 64-bit offset basis and prime; each byte is XORed in before the multiply.
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

bool IsSafeName(std::string_view name) {
  // The payload stores a name's length in 16 bits, hence the 0xFFFF cap.
  if (name.empty() || name.size() > 0xFFFF) return false;
  std::size_t start = 0;
  while (true) {
    std::size_t slash = name.find('/', start);
    // With no slash left, npos as the length takes the rest: "a/b" checks "a", then "b", then
    // returns true.
    std::string_view c =
        name.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (!IsSafeComponent(c)) return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::string BuildPayload(const std::vector<FileEntry>& entries) {
  std::string out(kPayloadMagic);
  PutLe(out, entries.size(), 4);
  for (const FileEntry& e : entries) {
    PutLe(out, e.name.size(), 2);
    out += e.name;
    PutLe(out, e.data.size(), 8);
    out += e.data;
  }
  return out;
}

std::string AppendPayload(std::string_view stub, std::string_view payload) {
  std::string out(stub);
  out.reserve(stub.size() + payload.size() + kTrailerSize);
  out += payload;
  out += kTrailerMagic;
  // The offset is the stub's size, since the payload starts right after the stub.
  PutLe(out, stub.size(), 8);
  PutLe(out, payload.size(), 8);
  PutLe(out, Fnv1a64(payload), 8);
  return out;
}

ReadResult ReadArchive(std::string_view image) {
  ReadResult r;
  if (image.size() < kTrailerSize ||
      image.substr(image.size() - kTrailerSize, kTrailerMagic.size()) != kTrailerMagic) {
    r.error = "This archive carries no files: its data is missing.";
    return r;
  }
  Cursor t{image.substr(image.size() - kTrailerSize + kTrailerMagic.size())};
  std::uint64_t offset = t.Le(8), size = t.Le(8), sum = t.Le(8);
  std::uint64_t room = image.size() - kTrailerSize;
  // The payload must fill exactly the bytes between its offset and the trailer: in a 100-byte
  // image, room is 68, so an offset of 40 needs a size of 28.
  if (offset > room || size != room - offset) {
    r.error = "The archive is damaged: its data is incomplete.";
    return r;
  }
  std::string_view payload = image.substr(offset, size);
  if (Fnv1a64(payload) != sum) {
    r.error = "The archive is damaged: its checksum does not match.";
    return r;
  }
  Cursor c{payload};
  // A wrong magic marks the cursor failed with no entries, which the check below reports as
  // malformed.
  std::uint64_t count = (c.Take(4) == kPayloadMagic) ? c.Le(4) : (c.failed = true, 0);
  std::set<std::string> seen;
  for (std::uint64_t i = 0; i < count && !c.failed; ++i) {
    std::string_view name = c.Take(c.Le(2));
    std::string_view data = c.Take(c.Le(8));
    if (c.failed) break;
    // Names are compared lowercased, so two that differ only in case count as a repeat; a refusal
    // returns no partial list.
    if (!IsSafeName(name) || !seen.insert(Lower(name)).second) {
      r.entries.clear();
      r.error = "The archive holds an unsafe or repeated file name: " + std::string(name);
      return r;
    }
    r.entries.push_back({std::string(name), data});
  }
  // Bytes left over after the counted entries are refused, as an overrun is.
  if (c.failed || c.pos != payload.size()) {
    r.entries.clear();
    r.error = "The archive is damaged: its file list is malformed.";
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace vzip
