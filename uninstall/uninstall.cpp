#include "uninstall/uninstall.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "install/log.h"
#include "install/messages.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/sha256.h"
#include "platform/winnames.h"
#include "uninstall/record.h"
#include "uninstall/registration.h"
#include "uninstall/shared_files.h"
#include "uninstall/trust.h"

namespace uninstall {

namespace log = MODULE11::log;
namespace messages = MODULE11::messages;
using MODULE11::ExitCode;
using enum MODULE11::ExitCode;

namespace {

// The archive's times have two-second steps.
constexpr std::int64_t kTimeSlack = 2;

// "utc:SECONDS", as the record keeps a product file's time.
bool SameTime(const std::string& recorded, std::int64_t actual) {
  if (!recorded.starts_with("utc:")) return false;
  const std::int64_t t = std::strtoll(recorded.c_str() + 4, nullptr, 10);
  return std::llabs(t - actual) <= kTimeSlack;
}

bool Unchanged(const std::string& path, std::uint64_t size, std::uint32_t crc) {
  std::string bytes;
  return files::ReadWhole(path, bytes) == err::kOk && bytes.size() == size && Crc32(bytes) == crc;
}

// The folder a path lies in, with no trailing backslash: the bound of its removal.
std::string RemovalBound(const std::string& path) {
  const std::size_t cut = path.find_last_of('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

struct Removal {
  std::vector<std::string> left;       // "path (why)"
  std::vector<std::string> atRestart;  // paths
  bool userItemsLeft = false;

  // False when the file stays: neither removed nor deleted at the next restart. A file the
  // uninstaller has no right to delete is refused, not in use; nothing outside `bound` (the
  // folder setup placed it in) is reached, whatever links lie on the way.
  bool Remove(const std::string& path, const std::string& bound) {
    err::Effect effect = err::Effect::Now;
    const err::Code code = files::RemoveWithin(path, bound, &effect);
    if (code == err::kOk && effect == err::Effect::AtRestart) {
      log::Line("in use, deleted when Windows restarts: " + path);
      atRestart.push_back(path);
    } else if (code == err::kOk || code == err::kFileNotFound) {
      log::Line("removed " + path);
    } else {
      log::Line("could not remove " + path + " (code " + std::to_string(code) + ")");
      Leave(path, "could not be removed", true);
      return false;
    }
    return true;
  }
  void Leave(const std::string& path, const std::string& why, bool byUser) {
    log::Line("left " + path + " (" + why + ")");
    left.push_back(path + " (" + why + ")");
    userItemsLeft = userItemsLeft || byUser;
  }
};

// Goes when no other program counts on it any more, setup put it there (or another install
// that counted it) and it is as the install left it. What stays of setup's own goes into
// `remains`, counted again.
void RemoveSystemFile(const InstallRecord::SystemFile& f, Removal& done, InstallRecord& remains) {
  const std::uint32_t users = Uncount(f.path);
  if (f.existedBefore && !f.shared)
    return done.Leave(f.path, "it was there before the install", false);
  if (users > 0) return done.Leave(f.path, "other programs still use it", false);
  if (!files::Examine(f.path).exists) return;
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
  if (!f.checked || !FileCheck(f.path, size, crc) || size != f.size || crc != f.crc)
    return done.Leave(f.path, "changed since the install", true);
  if (done.Remove(f.path, RemovalBound(f.path))) return;
  (void)registry::SetSharedCount(f.path, 1);
  remains.systemFiles.push_back(f);
}

// Setup's own files stay: so do the record, rewritten to list them and sealed again, the
// uninstaller and the entry, so that the uninstall can be run again.
void KeepForAnotherRun(InstallRecord remains, const std::string& recordPath) {
  std::vector<std::string> folders;
  for (const std::string& d : remains.productFolders)
    if (files::Examine(remains.installDir + d).folder) folders.push_back(d);
  remains.productFolders = folders;
  const std::string text = WriteRecord(remains);
  if (files::WriteWhole(recordPath, text, files::Access::AdminOnly) != err::kOk ||
      registry::WriteUninstallEntry(remains.key, {{kSealValue, sha256::Hex(text)}}) != err::kOk)
    log::Line("could not rewrite the record " + recordPath);
}

}  // namespace

std::string RecordedKey(const std::string& folder) {
  std::string text;
  if (files::ReadWhole(folder + kRecordName, text, kRecordLimit) != err::kOk) return {};
  if (const auto record = ReadRecord(text)) return record->key;
  return NewerRecordKey(text).value_or(std::string());
}

ExitCode Uninstall(const std::string& folder, const std::string& program, UninstallPrompts& ask) {
  std::string text;
  const std::string recordPath = folder + kRecordName;
  std::optional<InstallRecord> read;
  if (files::ReadWhole(recordPath, text, kRecordLimit) == err::kOk) read = ReadRecord(text);
  if (!read && SealedNewerRecord(text, folder)) {
    log::Line("install record of a later format: " + recordPath);
    ask.Tell("The install record " + recordPath +
             " was written by a later version of setup: use that version to remove " +
             *NewerRecordKey(text) + ". Nothing was removed.");
    return kExitLaterVersion;
  }
  if (!read) {
    log::Line("no whole install record at " + recordPath);
    ask.Tell("The install record " + recordPath +
             " is missing or damaged, so setup cannot tell what it installed. Nothing was "
             "removed.");
    return kExitCannotStart;
  }
  const InstallRecord& r = *read;
  if (const std::string why = Distrust(r, text, folder); !why.empty()) {
    log::Line("install record refused: " + why);
    ask.Tell("The install record " + recordPath + " cannot be trusted: " + why +
             ". Nothing was removed.");
    return kExitCannotStart;
  }
  log::Line("uninstalling " + r.product + " from " + r.installDir);
  if (!ask.Confirm("Remove " + r.product + " and everything setup installed with it?"))
    return kExitCancelled;

  Removal done;
  InstallRecord remains = r;
  remains.systemFiles.clear();
  remains.shortcuts.clear();
  remains.productFiles.clear();
  std::unordered_set<std::string> recorded;  // folded, relative to the installation directory
  recorded.reserve(r.productFiles.size());
  for (const auto& f : r.productFiles) {
    recorded.insert(winnames::Folded(f.path));
    const std::string path = r.installDir + f.path;
    const files::Facts now = files::Examine(path);
    if (!now.exists) continue;
    if (now.size != f.size || !SameTime(f.modified, now.modified))
      done.Leave(path, "changed since the install", true);
    else if (!done.Remove(path, r.installDir))
      remains.productFiles.push_back(f);
  }
  for (const auto& s : r.shortcuts) {
    if (!files::Examine(s.path).exists) continue;
    if (!Unchanged(s.path, s.size, s.crc))
      done.Leave(s.path, "changed since the install", true);
    else if (!done.Remove(s.path, RemovalBound(s.path)))
      remains.shortcuts.push_back(s);
  }
  for (const auto& f : r.systemFiles) RemoveSystemFile(f, done, remains);
  for (const std::string& rel : files::FilesBelow(r.installDir)) {
    const std::string lower = winnames::Folded(rel);
    if (lower == kRecordName || lower == kUninstallerName || recorded.contains(lower)) continue;
    done.Leave(r.installDir + rel, "not placed by setup", true);
  }
  const bool ownFilesLeft =
      !remains.productFiles.empty() || !remains.shortcuts.empty() || !remains.systemFiles.empty();
  const bool runningFromHere =
      winnames::Folded(program) == winnames::Folded(r.installDir + kUninstallerName);
  if (ownFilesLeft) {
    KeepForAnotherRun(remains, recordPath);
  } else {
    done.Remove(recordPath, r.installDir);
    if (runningFromHere) {
      // It cannot delete its own running file: that leaves the folder now and goes at restart.
      err::Effect effect = err::Effect::Now;
      if (files::RemoveRunningProgram(program, &effect) == err::kOk &&
          effect == err::Effect::AtRestart)
        done.atRestart.push_back(program);
    } else {
      done.Remove(r.installDir + kUninstallerName, r.installDir);
    }
  }
  std::vector<std::string> folders = r.productFolders;
  std::sort(folders.rbegin(), folders.rend());  // children before their parents
  for (const std::string& d : folders) (void)files::RemoveWithin(r.installDir + d, r.installDir);
  if (!ownFilesLeft && r.createdInstallDir) (void)files::RemoveFolder(r.installDir);
  if (!ownFilesLeft && registry::DeleteUninstallEntry(r.key) == err::kOk)
    log::Line("entry removed: " + r.key);

  std::string report = r.product + " was removed.";
  if (ownFilesLeft)
    report = r.product +
             " was not removed completely. Its install record, the uninstaller and "
             "its entry in the list of installed programs stay, so that it can be removed "
             "again. Left:";
  else if (!done.left.empty())
    report = r.product + " was removed, except:";
  for (const std::string& item : done.left) report += messages::kLineBreak + item;
  for (const std::string& path : done.atRestart)
    report += messages::kLineBreak + path + " will be deleted when Windows restarts.";
  ask.Tell(report);
  if (ownFilesLeft) return kExitIncomplete;
  if (!done.atRestart.empty()) return kExitRestartNeeded;
  return done.userItemsLeft ? kExitIncomplete : kExitSuccess;
}

}  // namespace uninstall
