// Native builds keep the entry as a file per key under the drive root, "name=value" lines,
// so the install and uninstall steps can be tested without Windows.
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/posix/pathmap.h"
#include "platform/registry.h"
#include "platform/winnames.h"

namespace registry {

namespace {

// One file per key, e.g. key "App" gives <drive root>/registry/Uninstall/App.txt.
std::filesystem::path EntryFile(const std::string& key) {
  return std::filesystem::path(files::posix::DriveRoot()) / "registry" / "Uninstall" /
         (key + ".txt");
}

// A missing file yields an empty map. Each line splits at its first '=', so values may hold '='.
// Lines without one are skipped, and a later duplicate name wins.
std::map<std::string, std::string> ReadEntry(const std::string& key) {
  std::map<std::string, std::string> values;
  std::ifstream in(EntryFile(key));
  for (std::string line; std::getline(in, line);) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

// The shared files' counts, "path=count" lines; value names match in any case.
std::filesystem::path SharedFile() {
  return std::filesystem::path(files::posix::DriveRoot()) / "registry" / "SharedDLLs.txt";
}

// Splits at the last '=', since a path may hold '=' but a count of digits cannot. Names pass
// through winnames::Folded, as lookups do, so case does not matter.
std::map<std::string, std::uint32_t> ReadShared() {
  std::map<std::string, std::uint32_t> counts;
  std::ifstream in(SharedFile());
  for (std::string line; std::getline(in, line);) {
    const std::size_t eq = line.rfind('=');
    if (eq != std::string::npos)
      counts[winnames::Folded(line.substr(0, eq))] =
          static_cast<std::uint32_t>(std::stoul(line.substr(eq + 1)));
  }
  return counts;
}

}  // namespace

err::Code WriteUninstallEntry(const std::string& key, const std::vector<Value>& values) {
  // Reading first keeps the values not given; the whole file is then rewritten, sorted by name.
  std::map<std::string, std::string> entry = ReadEntry(key);
  for (const Value& v : values)
    entry[v.name] = v.isNumber ? "dword:" + std::to_string(v.number) : v.text;
  std::error_code ec;
  // A failure to create the folder shows up as the stream's failure below, reported as kDeviceIO.
  std::filesystem::create_directories(EntryFile(key).parent_path(), ec);
  std::ofstream out(EntryFile(key), std::ios::trunc);
  for (const auto& [name, value] : entry) out << name << '=' << value << '\n';
  return out.good() ? err::kOk : err::kDeviceIO;
}

err::Code DeleteUninstallEntry(const std::string& key) {
  std::error_code ec;
  // remove returns false both for a missing file and, with ec set, for a failure; either gives
  // kFileNotFound.
  return std::filesystem::remove(EntryFile(key), ec) ? err::kOk : err::kFileNotFound;
}

std::string UninstallValue(const std::string& key, const std::string& name) {
  const auto entry = ReadEntry(key);
  auto it = entry.find(name);
  return it == entry.end() ? "" : it->second;
}

std::optional<std::uint32_t> SharedCount(const std::string& path) {
  const auto counts = ReadShared();
  auto it = counts.find(winnames::Folded(path));
  if (it == counts.end()) return std::nullopt;
  return it->second;
}

err::Code SetSharedCount(const std::string& path, std::uint32_t count) {
  auto counts = ReadShared();
  // A count of 0 removes the line rather than storing 0, so SharedCount then reports none.
  if (count == 0)
    counts.erase(winnames::Folded(path));
  else
    counts[winnames::Folded(path)] = count;
  std::error_code ec;
  std::filesystem::create_directories(SharedFile().parent_path(), ec);
  std::ofstream out(SharedFile(), std::ios::trunc);
  for (const auto& [name, n] : counts) out << name << '=' << n << '\n';
  return out.good() ? err::kOk : err::kDeviceIO;
}

}  // namespace registry
