/*
 * Lists the system files an install leaves behind and keeps their use counts. ListSystemFiles
 * records each listed plain name found in the system folder, with the size and CRC that FileCheck
 * reads. CountShared raises the count of each file the product's earlier record does not already
 * list, and Uncount lowers it at uninstall. A count that cannot be written is only logged.
 */
#include "uninstall/shared_files.h"

#include <algorithm>
#include <vector>

#include "install/log.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/winnames.h"

namespace uninstall {

namespace log = MODULE11::log;

namespace {

constexpr std::size_t kChunk = 1 << 16;

void SetCount(const std::string& path, std::uint32_t count) {
  if (registry::SetSharedCount(path, count) != err::kOk)
    log::Line("could not set the shared count of " + path + " to " + std::to_string(count));
}

}  // namespace

bool FileCheck(const std::string& path, std::uint64_t& size, std::uint32_t& crc) {
  files::InFile in;
  if (in.Open(path) != err::kOk) return false;
  std::vector<char> buf(kChunk);
  size = 0;
  crc = 0;
  for (;;) {
    std::size_t got = 0;
    if (in.Read(buf.data(), buf.size(), got) != err::kOk) return false;
    if (got == 0) return true;
    size += got;
    // Passing the running CRC back in chains the pieces together. A read error partway through
    // returns false with the values only partly summed.
    crc = Crc32(std::string_view(buf.data(), got), crc);
  }
}

std::uint64_t ListSystemFiles(const MODULE11::InstallState& state, const MODULE11::Report& report,
                              InstallRecord& record) {
  std::uint64_t copied = 0;
  std::vector<std::string> seen;
  for (int i = 0; i <= state.LastFile; ++i) {
    const std::string& name = state.FileList[i];
    // Names with folder parts are skipped, so each target lies directly in the system folder. seen
    // holds folded targets, so two names that differ only in case make one entry.
    if (name.empty() || !winnames::IsPlainName(name)) continue;
    const std::string target = state.SystemDir + name;
    if (std::find(seen.begin(), seen.end(), winnames::Folded(target)) != seen.end()) continue;
    seen.push_back(winnames::Folded(target));
    auto placed = std::find_if(report.placed.begin(), report.placed.end(),
                               [&](const auto& p) { return !p.shortcut && p.target == target; });
    // The file starts out as there before. One found in place but not copied keeps that mark, so
    // the uninstaller leaves it unless it was counted as shared.
    InstallRecord::SystemFile file{target, true};
    // What setup copied is what the file holds now or after the restart that puts it there.
    const std::string bytesOf = placed != report.placed.end() ? placed->source : target;
    if (placed != report.placed.end()) {
      file.existedBefore = placed->existedBefore;
    } else if (!files::Examine(target).exists) {
      continue;  // neither copied nor there
    }
    file.checked = FileCheck(bytesOf, file.size, file.crc);
    if (placed != report.placed.end()) copied += file.size;
    record.systemFiles.push_back(file);
  }
  return copied;
}

void CountShared(InstallRecord& record, const InstallRecord* counted) {
  for (auto& f : record.systemFiles) {
    if (counted && std::any_of(counted->systemFiles.begin(), counted->systemFiles.end(),
                               [&](const auto& o) { return winnames::SameFolded(o.path, f.path); }))
      continue;
    const auto count = registry::SharedCount(f.path);
    // Present before and already counted by another install means shared. Counts: 3 becomes 4; no
    // count with the file there before becomes 2; no count for a new file becomes 1.
    f.shared = f.existedBefore && count && *count > 0;
    const std::uint32_t now = count && *count > 0 ? *count + 1 : f.existedBefore ? 2 : 1;
    log::Line("shared count of " + f.path + ": " + std::to_string(now));
    SetCount(f.path, now);
  }
}

std::uint32_t Uncount(const std::string& path) {
  const auto count = registry::SharedCount(path);
  // A count of 1, or none, gives 0; a count of 3 gives 2.
  const std::uint32_t left = count && *count > 1 ? *count - 1 : 0;
  SetCount(path, left);
  return left;
}

}  // namespace uninstall
