#pragma once
// The file version of a Windows program or library, read from its version resource without
// loading it: a present system file may be another product's, and setup runs elevated.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace MODULE11 {

// dwFileVersionMS and dwFileVersionLS of VS_FIXEDFILEINFO, compared as a.b.c.d.
struct FileVersion {
  std::uint32_t ms = 0, ls = 0;
  auto operator<=>(const FileVersion&) const = default;
  std::string Text() const;  // "a.b.c.d"
};

// Puts `n` bytes found at `offset` into `out`; false when the file has fewer.
using ReadAt = std::function<bool(std::uint64_t offset, std::size_t n, std::string& out)>;

// The version in a PE file's RT_VERSION resource; nullopt for anything else, however
// malformed. Each read is small and checked, so hostile bytes cost little.
std::optional<FileVersion> PeFileVersion(const ReadAt& read);
std::optional<FileVersion> PeFileVersion(std::string_view bytes);
// The same for a file; nullopt also when it cannot be read.
std::optional<FileVersion> FileVersionOf(const std::string& path);

// How a present file compares with setup's copy when nobody is asked.
enum class VersionOrder {
  PresentNewer,  // kept whatever the switches say: another product may need it
  PresentOlder,  // replaced whatever the switches say: the product needs setup's
  Undecided,     // the same version, or either has none: the switches decide
};
VersionOrder CompareVersions(const std::optional<FileVersion>& setups,
                             const std::optional<FileVersion>& present);

}  // namespace MODULE11
