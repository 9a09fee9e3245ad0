#pragma once
// The self-extracting archive's layout: stub program, payload, then a fixed 32-byte trailer.
// Integers are little-endian.
//   payload: "VZPL", u32 entry count, then per entry: u16 name length, the name (UTF-8,
//            folders separated by '/'), u64 data length, the data
//   trailer: "VZIPEND1", u64 payload offset, u64 payload size, u64 FNV-1a 64 of the payload
// The checksum is verified before any entry is looked at, so a damaged file is refused whole.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vzip {

inline constexpr std::size_t kTrailerSize = 32;

struct FileEntry {
  std::string name;  // relative, '/' between folders
  std::string data;
};

// A view into an archive image; valid while the image lives.
struct Entry {
  std::string name;
  std::string_view data;
};

std::uint64_t Fnv1a64(std::string_view bytes);

// True for a relative name that stays inside the target on Windows: no absolute path, no
// drive, no ':', no "." or ".." component, no empty component, no backslash, no character
// Windows forbids, no trailing dot or blank, no device name such as CON or LPT1.
bool IsSafeName(std::string_view name);

// Payload bytes for these entries; names must be safe and unique (checked by the caller).
std::string BuildPayload(const std::vector<FileEntry>& entries);

// The stub followed by the payload and its trailer.
std::string AppendPayload(std::string_view stub, std::string_view payload);

struct ReadResult {
  bool ok = false;
  std::string error;  // a sentence for the user when !ok
  std::vector<Entry> entries;
};

// Finds the trailer at the end of the image, checks bounds and checksum, then parses and
// validates every entry name (also refusing names that differ only in case).
ReadResult ReadArchive(std::string_view image);

}  // namespace vzip
