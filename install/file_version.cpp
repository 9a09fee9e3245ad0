/*
 * Reads the file version of a program or library from its bytes without loading it. A PeReader
 * follows the headers through a ReadAt callback: the DOS header, the PE header, the optional
 * header's resource directory entry, then the section table. It then walks the resource tree to
 * the version's data and checks its key and fixed signature before taking the two version words.
 * Every step that fails to read or check returns nullopt. The two public overloads only differ in
 * the ReadAt they give: one reads a byte view, the other reads an open file.
 */
#include "install/file_version.h"

#include <vector>

#include "platform/files.h"

namespace MODULE11 {

namespace {

constexpr std::uint32_t kRtVersion = 16;
constexpr std::uint32_t kSubdirectory = 0x80000000u;
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BDu;
// A file claiming more sections is refused before its section table is read, which bounds that
// read to 96 * 40 bytes.
constexpr std::size_t kMaxSections = 96;  // more than the loader itself takes
constexpr std::size_t kResourceDir = 2;   // the index of the resource table's directory
// VS_VERSIONINFO up to the end of its VS_FIXEDFILEINFO: three words, the key, padding to 40.
constexpr std::size_t kVersionInfoHead = 40;
constexpr std::size_t kFixedInfoSize = 52;
constexpr char16_t kVersionKey[] = u"VS_VERSION_INFO";

// Little-endian; the caller must have read at least `at + 2` bytes into `b`.
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

std::uint32_t U32(const std::string& b, std::size_t at) {
  return U16(b, at) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}

struct Section {
  std::uint32_t rva, rawSize, rawOffset;
};

class PeReader {
 public:
  explicit PeReader(const ReadAt& read) : read_(read) {}

  std::optional<FileVersion> Version() {
    std::string b;
    // The word at 0x3C of these first 64 bytes is the offset of the PE signature.
    if (!read_(0, 64, b) || b[0] != 'M' || b[1] != 'Z') return std::nullopt;
    const std::uint64_t pe = U32(b, 0x3C);
    if (!read_(pe, 24, b) || b.compare(0, 4, std::string("PE\0\0", 4)) != 0) return std::nullopt;
    // Bytes 6 and 20 after the signature hold the section count and the optional header's size.
    const std::size_t sections = U16(b, 6), optionalSize = U16(b, 20);
    if (sections == 0 || sections > kMaxSections) return std::nullopt;
    if (!read_(pe + 24, optionalSize, b) || optionalSize < 2) return std::nullopt;
    const std::uint16_t magic = U16(b, 0);
    // The optional header's kind fixes where its data directories begin, 96 or 112 bytes in; any
    // other kind stops here.
    const std::size_t dirs = magic == 0x10b ? 96 : magic == 0x20b ? 112 : 0;
    const std::size_t dirAt = dirs + kResourceDir * 8;
    // The word just before the directories counts them, so it must exceed the resource index for
    // that entry to exist.
    if (dirs == 0 || optionalSize < dirAt + 8 || U32(b, dirs - 4) <= kResourceDir)
      return std::nullopt;
    const std::uint32_t resourceRva = U32(b, dirAt);
    // The section table follows the optional header directly, 40 bytes per section.
    if (!read_(pe + 24 + optionalSize, sections * 40, b)) return std::nullopt;
    for (std::size_t i = 0; i < sections; ++i)
      sections_.push_back({U32(b, i * 40 + 12), U32(b, i * 40 + 16), U32(b, i * 40 + 20)});

    const std::optional<std::uint64_t> base = Offset(resourceRva, 16);
    if (!base) return std::nullopt;
    // Type, name, language: the version's type by its id, then the first of each below it.
    const std::optional<std::uint32_t> type = Entry(*base, kRtVersion);
    if (!type || !(*type & kSubdirectory)) return std::nullopt;
    // An entry's data word, with its high bit set, is a subdirectory's offset from the resource
    // base, not an RVA.
    const std::optional<std::uint32_t> name = Entry(*base + (*type & ~kSubdirectory));
    if (!name || !(*name & kSubdirectory)) return std::nullopt;
    const std::optional<std::uint32_t> lang = Entry(*base + (*name & ~kSubdirectory));
    // The language entry must be a leaf; its 16-byte data entry gives the RVA and size of the
    // version data.
    if (!lang || (*lang & kSubdirectory) || !read_(*base + *lang, 16, b)) return std::nullopt;
    const std::uint32_t dataRva = U32(b, 0), dataSize = U32(b, 4);

    constexpr std::size_t need = kVersionInfoHead + kFixedInfoSize;
    const std::optional<std::uint64_t> data = Offset(dataRva, need);
    if (dataSize < need || !data || !read_(*data, need, b)) return std::nullopt;
    // The block's total length and its value length must both cover what is read next.
    if (U16(b, 0) < need || U16(b, 2) < kFixedInfoSize) return std::nullopt;
    // std::size counts the key's terminating zero, so the key must end exactly there.
    for (std::size_t i = 0; i < std::size(kVersionKey); ++i)
      if (U16(b, 6 + 2 * i) != kVersionKey[i]) return std::nullopt;
    if (U32(b, kVersionInfoHead) != kFixedInfoSignature) return std::nullopt;
    // The fixed part's two file-version words sit 8 and 12 bytes after its signature.
    return FileVersion{U32(b, kVersionInfoHead + 8), U32(b, kVersionInfoHead + 12)};
  }

 private:
  // The file offset of `n` bytes at `rva`, when one section's raw data holds them all.
  std::optional<std::uint64_t> Offset(std::uint32_t rva, std::uint64_t n) const {
    for (const Section& s : sections_)
      if (rva >= s.rva && std::uint64_t{rva} - s.rva + n <= s.rawSize)
        return std::uint64_t{s.rawOffset} + (rva - s.rva);
    return std::nullopt;
  }

  // The data word of one entry of the resource directory at `at`: the one with `id`, or the
  // first when no id is given.
  std::optional<std::uint32_t> Entry(std::uint64_t at,
                                     std::optional<std::uint32_t> id = std::nullopt) {
    std::string b;
    if (!read_(at, 16, b)) return std::nullopt;
    // The 16-byte header ends with the counts of named and id entries; named entries come first, 8
    // bytes each.
    const std::size_t named = U16(b, 12), ids = U16(b, 14);
    if (!id) {
      if (named + ids == 0 || !read_(at + 16, 8, b)) return std::nullopt;
      return U32(b, 4);
    }
    if (ids == 0 || !read_(at + 16 + named * 8, ids * 8, b)) return std::nullopt;
    for (std::size_t i = 0; i < ids; ++i)
      if (U32(b, i * 8) == *id) return U32(b, i * 8 + 4);
    return std::nullopt;
  }

  const ReadAt& read_;
  std::vector<Section> sections_;
};

}  // namespace

std::string FileVersion::Text() const {
  return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." +
         std::to_string(ls >> 16) + "." + std::to_string(ls & 0xFFFF);
}

std::optional<FileVersion> PeFileVersion(const ReadAt& read) {
  return PeReader(read).Version();
}

std::optional<FileVersion> PeFileVersion(std::string_view bytes) {
  return PeFileVersion([bytes](std::uint64_t offset, std::size_t n, std::string& out) {
    // Testing `offset > size` first keeps `size - offset` from wrapping.
    if (offset > bytes.size() || n > bytes.size() - offset) return false;
    out.assign(bytes.substr(offset, n));
    return true;
  });
}

std::optional<FileVersion> FileVersionOf(const std::string& path) {
  files::InFile file;
  if (file.Open(path) != err::kOk) return std::nullopt;
  const std::uint64_t size = file.Size();
  return PeFileVersion([&file, size](std::uint64_t offset, std::size_t n, std::string& out) {
    if (offset > size || n > size - offset || file.Seek(offset) != err::kOk) return false;
    out.assign(n, '\0');
    for (std::size_t done = 0, got = 0; done < n; done += got)
      if (file.Read(out.data() + done, n - done, got) != err::kOk || got == 0) return false;
    return true;
  });
}

VersionOrder CompareVersions(const std::optional<FileVersion>& setups,
                             const std::optional<FileVersion>& present) {
  // Equal versions leave the choice to the switches, as a missing version does.
  if (!setups || !present || *setups == *present) return VersionOrder::Undecided;
  return *present > *setups ? VersionOrder::PresentNewer : VersionOrder::PresentOlder;
}

}  // namespace MODULE11
