#include "uninstall/uninstall.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "install/log.h"
#include "install/messages.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/winnames.h"
#include "uninstall/record.h"
#include "uninstall/registration.h"

namespace uninstall {

namespace log = MODULE11::log;
namespace messages = MODULE11::messages;
using MODULE11::ExitCode;
using enum MODULE11::ExitCode;

namespace {

// The archive's times have two-second steps.
constexpr std::int64_t kTimeSlack = 2;

// "utc:SECONDS" or "YYYY-MM-DD hh:mm:ss" in local time, as the record keeps them.
bool SameTime(const std::string& recorded, std::int64_t actual) {
  if (recorded.starts_with("utc:")) {
    const std::int64_t t = std::strtoll(recorded.c_str() + 4, nullptr, 10);
    return std::llabs(t - actual) <= kTimeSlack;
  }
  std::tm tm{};
  if (std::sscanf(recorded.c_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                  &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6)
    return false;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  tm.tm_isdst = -1;
  return std::llabs(static_cast<std::int64_t>(std::mktime(&tm)) - actual) <= kTimeSlack;
}

bool Unchanged(const std::string& path, std::uint64_t size, std::uint32_t crc) {
  std::string bytes;
  return files::ReadWhole(path, bytes) == err::kOk && bytes.size() == size && Crc32(bytes) == crc;
}

struct Removal {
  std::vector<std::string> left;       // "path (why)"
  std::vector<std::string> atRestart;  // paths
  bool userItemsLeft = false;

  void Remove(const std::string& path) {
    const err::Code code = files::RemoveFile(path);
    if (code == err::kOk || code == err::kFileNotFound) {
      log::Line("removed " + path);
    } else if (code == err::kRemovedAtRestart) {
      log::Line("in use, deleted when Windows restarts: " + path);
      atRestart.push_back(path);
    } else {
      log::Line("could not remove " + path + " (code " + std::to_string(code) + ")");
      Leave(path, "could not be removed", true);
    }
  }
  void Leave(const std::string& path, const std::string& why, bool byUser) {
    log::Line("left " + path + " (" + why + ")");
    left.push_back(path + " (" + why + ")");
    userItemsLeft = userItemsLeft || byUser;
  }
};

}  // namespace

ExitCode Uninstall(const std::string& folder, const std::string& program, UninstallPrompts& ask) {
  std::string text;
  const std::string recordPath = folder + kRecordName;
  std::optional<InstallRecord> read;
  if (files::ReadWhole(recordPath, text) == err::kOk) read = ReadRecord(text);
  if (!read) {
    log::Line("no whole install record at " + recordPath);
    ask.Tell("The install record " + recordPath +
             " is missing or damaged, so setup cannot tell what it installed. Nothing was "
             "removed.");
    return kExitCannotStart;
  }
  const InstallRecord& r = *read;
  log::Line("uninstalling " + r.product + " from " + r.installDir);
  if (!ask.Confirm("Remove " + r.product + " and everything setup installed with it?"))
    return kExitCancelled;

  Removal done;
  std::vector<std::string> recorded;  // folded, relative to the installation directory
  for (const auto& f : r.productFiles) {
    recorded.push_back(winnames::Folded(f.path));
    const std::string path = r.installDir + f.path;
    const files::Facts now = files::Examine(path);
    if (!now.exists) continue;
    if (now.size == f.size && SameTime(f.modified, now.modified))
      done.Remove(path);
    else
      done.Leave(path, "changed since the install", true);
  }
  for (const auto& s : r.shortcuts) {
    if (!files::Examine(s.path).exists) continue;
    if (Unchanged(s.path, s.size, s.crc))
      done.Remove(s.path);
    else
      done.Leave(s.path, "changed since the install", true);
  }
  for (const auto& f : r.systemFiles) {
    if (f.existedBefore)
      done.Leave(f.path, "it was there before the install", false);
    else
      done.Remove(f.path);
  }
  const bool runningFromHere =
      winnames::Folded(program) == winnames::Folded(r.installDir + kUninstallerName);
  for (const std::string& rel : files::FilesBelow(r.installDir)) {
    const std::string lower = winnames::Folded(rel);
    if (lower == kRecordName || lower == kUninstallerName ||
        std::find(recorded.begin(), recorded.end(), lower) != recorded.end())
      continue;
    done.Leave(r.installDir + rel, "not placed by setup", true);
  }
  done.Remove(recordPath);
  if (runningFromHere) {
    // It cannot delete its own running file: that leaves the folder now and goes at restart.
    if (files::RemoveRunningProgram(program) == err::kRemovedAtRestart)
      done.atRestart.push_back(program);
  } else {
    done.Remove(r.installDir + kUninstallerName);
  }
  std::vector<std::string> folders = r.productFolders;
  std::sort(folders.rbegin(), folders.rend());  // children before their parents
  for (const std::string& d : folders) (void)files::RemoveFolder(r.installDir + d);
  if (r.createdInstallDir) (void)files::RemoveFolder(r.installDir);
  if (registry::DeleteUninstallEntry(r.key) == err::kOk) log::Line("entry removed: " + r.key);

  std::string report = r.product + " was removed.";
  if (!done.left.empty()) {
    report = r.product + " was removed, except:";
    for (const std::string& item : done.left) report += messages::kLineBreak + item;
  }
  for (const std::string& path : done.atRestart)
    report += messages::kLineBreak + path + " will be deleted when Windows restarts.";
  ask.Tell(report);
  if (!done.atRestart.empty()) return kExitRestartNeeded;
  return done.userItemsLeft ? kExitIncomplete : kExitInstalled;
}

}  // namespace uninstall
