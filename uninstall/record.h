#pragma once
// What an install placed, kept in the installation directory so that the uninstaller removes
// that and nothing else. Text, UTF-8, one item a line; a checksum line ends it, so a record
// that was cut short or altered is refused whole.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

struct InstallRecord {
  struct SystemFile {
    std::string path;
    // There before the install: never removed, unless another install had placed it and
    // counted it as shared (then it goes when the last one that shares it is removed).
    bool existedBefore = false;
    bool shared = false;
    // As the install left it: a file changed since then is left alone. Records written before
    // these were kept lack them (checked false).
    bool checked = false;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    bool operator==(const SystemFile&) const = default;
  };
  struct Shortcut {
    std::string path;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;  // of the bytes setup placed: a changed link is left alone
    bool operator==(const Shortcut&) const = default;
  };
  struct ProductFile {
    std::string path;  // relative to the installation directory, '\' between folders
    std::uint64_t size = 0;
    // "YYYY-MM-DD hh:mm:ss" in local time, or "utc:SECONDS", as the archive gives it.
    std::string modified;
    bool operator==(const ProductFile&) const = default;
  };

  std::string product;     // the name in the list of installed programs
  std::string version;     // may be empty
  std::string publisher;   // may be empty
  std::string key;         // the name of its entry under ...\Uninstall
  std::string installDir;  // ends with '\'
  bool createdInstallDir = false;
  std::vector<std::string> systemDirs;  // each ends with '\'; every system file lies in one
  std::vector<std::string> switches;    // of each install, in order
  std::vector<SystemFile> systemFiles;
  std::vector<Shortcut> shortcuts;
  std::vector<ProductFile> productFiles;
  std::vector<std::string> productFolders;  // relative, parents before children

  bool operator==(const InstallRecord&) const = default;
};

// The most a record may hold: an archive of millions of entries has a line for each.
inline constexpr std::uint64_t kRecordLimit = std::uint64_t{1} << 30;

std::string WriteRecord(const InstallRecord& record);
// Empty when the text is not a whole, unaltered record of the format this program writes.
std::optional<InstallRecord> ReadRecord(std::string_view text);
// When the text's header names a later format than this program's: the key it names (empty
// when it names none). Such a record is neither read nor replaced here.
std::optional<std::string> NewerRecordKey(std::string_view text);

// A second install over the first: one entry per path, and what was there before the first
// install still counts as there before.
InstallRecord MergeRecords(const InstallRecord& older, const InstallRecord& newer);

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace uninstall
