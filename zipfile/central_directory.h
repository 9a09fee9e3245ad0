#pragma once
// Reading a ZIP archive's table of contents (PKWARE's APPNOTE): the end records, ZIP64
// included, and every central directory header, checked before anything is extracted. The
// archive may sit behind a program stub, with offsets fixed for it or not. Shared by the
// archive program and the installer, which lists the product from the same table.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zipfile {

// Random access to the archive's bytes: the program's own file, or memory in tests.
class Source {
 public:
  virtual ~Source() = default;
  virtual std::uint64_t Size() const = 0;
  // Reads exactly n bytes at offset; false when they are not all there.
  virtual bool ReadAt(std::uint64_t offset, void* into, std::size_t n) = 0;
};

// A view of bytes that live elsewhere, for tests.
class MemorySource : public Source {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  explicit MemorySource(std::string&&) = delete;  // it would outlive the bytes
  std::uint64_t Size() const override { return bytes_.size(); }
  bool ReadAt(std::uint64_t offset, void* into, std::size_t n) override;

 private:
  std::string_view bytes_;
};

struct Entry {
  std::string name;  // UTF-8, '/' between folders, no trailing '/'
  bool isFolder = false;
  std::uint16_t method = 0;  // 0 stored, 8 deflated
  std::uint32_t crc = 0;
  std::uint64_t packedSize = 0;
  std::uint64_t size = 0;
  std::uint64_t localHeader = 0;           // file offset, stub included
  std::uint16_t dosDate = 0, dosTime = 0;  // local time, 2-second steps
  std::optional<std::int64_t> unixTime;    // UTC seconds, when the archive carries them
};

enum class Problem { kNone, kDamaged, kRefused };

struct Catalog {
  Problem problem = Problem::kNone;
  std::string error;  // a sentence for the user, naming the entry when there is one
  std::vector<Entry> entries;
  std::uint64_t directoryStart = 0;  // where file data must end
  std::uint64_t totalSize = 0;       // bytes of all files
};

// Reads and checks the whole table: sizes and offsets within the file, names that stay
// inside the target (see IsSafeName) and differ in more than case, no links, no encryption,
// only stored or deflated data.
Catalog ReadCatalog(Source& source);

// The archive's comment as UTF-8 (mkmedia writes the product's title there); empty when it
// has none or the end record cannot be found.
std::string ReadComment(Source& source);

// Checks the entry's local header and gives where its data starts; false with a sentence.
bool LocateData(Source& source, const Entry& entry, std::uint64_t directoryStart,
                std::uint64_t& dataStart, std::string& error);

// True for a relative name that stays inside the target on Windows: components separated by
// '/', each a plain Windows name (no drive, ':', '..', device name, forbidden character or
// trailing dot or blank).
bool IsSafeName(std::string_view name);

// An entry's DOS date and time (local time, in 2-second steps) as calendar fields; a reader
// converts them, or uses the entry's own UTC timestamp when it carries one.
struct CivilTime {
  int year, month, day, hour, minute, second;
};
CivilTime DosTime(const Entry& entry);

// The time an extractor stamps on the entry's file, in UTC seconds: the entry's own UTC
// timestamp, else its DOS time read as local time in the current zone. The install record
// keeps the same seconds, so a later change of zone does not make the file look changed.
std::int64_t StampedTime(const Entry& entry);

}  // namespace zipfile
