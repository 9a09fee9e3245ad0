/*
 * Decides whether an install record found in the installation folder may be acted on. Distrust
 * runs its checks in order and returns the first reason it finds, or empty when all pass. The
 * checks are a usable key, an entry under that key whose location is this folder, a record naming
 * the same folder, a SHA-256 of the exact text equal to the entry's seal, and then StrayLine over
 * every listed path. SealedNewerRecord puts a later-format record through the key, location and
 * seal checks only.
 */
#include "uninstall/trust.h"

#include <algorithm>
#include <cctype>

#include "install/actions.h"
#include "platform/registry.h"
#include "platform/sha256.h"
#include "platform/winnames.h"

namespace uninstall {

namespace {

std::string WithSlash(std::string_view folder) {
  std::string s = winnames::Folded(folder);
  if (!s.empty() && s.back() != '\\') s += '\\';
  return s;
}

// A path as it may be shown: control characters (a NUL among them) as '?'.
std::string Shown(std::string_view path) {
  // Bytes below 32 become '?', so text from the record cannot break a log line or a message.
  std::string out(path);
  std::replace_if(
      out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }, '?');
  return out;
}

// "X:\" followed by plain names, each ended by a backslash.
bool IsSystemFolder(std::string_view folder) {
  if (folder.size() < 3 || !std::isalpha(static_cast<unsigned char>(folder[0])) ||
      folder.substr(1, 2) != ":\\" || folder.back() != '\\')
    return false;
  folder.remove_prefix(3);
  return folder.empty() || IsProductPath(folder.substr(0, folder.size() - 1));
}

// A plain name directly in one of the recorded system folders.
bool InSystemFolder(const InstallRecord& r, std::string_view path) {
  const std::string folded = winnames::Folded(path);
  for (const std::string& dir : r.systemDirs) {
    const std::string d = winnames::Folded(dir);
    // The length test requires a name after the folder. The remainder, cut from the path as
    // written, must be a single plain name, so a file in a subfolder fails.
    if (folded.size() > d.size() && folded.starts_with(d) &&
        winnames::IsPlainName(std::string_view(path).substr(d.size())))
      return true;
  }
  return false;
}

// The first line that names something setup never places, or places elsewhere.
std::string StrayLine(const InstallRecord& r) {
  for (const std::string& d : r.productFolders)
    if (!IsProductPath(d)) return "the product folder " + Shown(d) + " is not inside it";
  for (const auto& f : r.productFiles)
    if (!IsProductPath(f.path)) return "the product file " + Shown(f.path) + " is not inside it";
  for (const std::string& d : r.systemDirs)
    if (!IsSystemFolder(d)) return "the system folder " + Shown(d) + " is not a full path";
  for (const auto& f : r.systemFiles)
    if (!InSystemFolder(r, f.path))
      return "the system file " + Shown(f.path) + " is not in a recorded system folder";
  for (const auto& s : r.shortcuts)
    if (!MODULE11::IsShortcutPath(s.path))
      return "the shortcut " + Shown(s.path) + " is not one setup places on the desktop";
  return {};
}

}  // namespace

bool FoldersMatch(std::string_view a, std::string_view b) {
  return !a.empty() && !b.empty() && WithSlash(a) == WithSlash(b);
}

bool IsEntryKey(std::string_view key) {
  return !key.empty() && std::none_of(key.begin(), key.end(), [](char c) {
    // A backslash would name a key below another one under Uninstall.
    return c == '\\' || static_cast<unsigned char>(c) < 32;
  });
}

bool IsProductPath(std::string_view path) {
  for (std::size_t start = 0;;) {
    const std::size_t end = path.find('\\', start);
    // Each piece between backslashes must be a plain name. For a\b the pieces are a and b, and the
    // last piece runs to the end of the path.
    if (!winnames::IsPlainName(
            path.substr(start, end == std::string_view::npos ? end : end - start)))
      return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

std::string Distrust(const InstallRecord& r, std::string_view text, const std::string& folder) {
  if (!IsEntryKey(r.key)) return "its key " + Shown(r.key) + " cannot name an entry";
  const std::string location = registry::UninstallValue(r.key, kLocationValue);
  if (location.empty()) return "the list of installed programs has no entry " + r.key;
  if (!FoldersMatch(location, folder))
    return "the entry " + r.key + " belongs to " + location + ", not to " + folder;
  if (!FoldersMatch(r.installDir, folder))
    return "it names the folder " + Shown(r.installDir) + ", not " + folder;
  const std::string seal = registry::UninstallValue(r.key, kSealValue);
  // The stored seal is folded before it is compared with the digest of the bytes actually read.
  if (seal.empty() || winnames::Folded(seal) != sha256::Hex(text))
    return "it is not the record whose seal the entry " + r.key + " holds";
  return StrayLine(r);
}

bool SealedNewerRecord(std::string_view text, const std::string& folder) {
  const std::optional<std::string> key = NewerRecordKey(text);
  // No later-format key, or one unfit to name an entry, counts as not sealed, so the record is
  // treated as damaged.
  if (!key || !IsEntryKey(*key)) return false;
  const std::string seal = registry::UninstallValue(*key, kSealValue);
  return FoldersMatch(registry::UninstallValue(*key, kLocationValue), folder) && !seal.empty() &&
         winnames::Folded(seal) == sha256::Hex(text);
}

}  // namespace uninstall
