/*
 * Maps Windows-style paths onto a POSIX tree. A drive letter becomes a folder named by its folded
 * letter under a settable root. "." and ".." are resolved as text, and each component is checked
 * against reserved device names and forbidden characters. Each component is then matched against
 * the existing entries, using winnames' folded comparison. The root and the all-users desktop are
 * process-wide statics, so setting them changes every later mapping.
 */
#include "platform/posix/pathmap.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <vector>

#include "platform/errors.h"
#include "platform/winnames.h"

namespace files::posix {

namespace {

std::string& Root() {
  static std::string root = "/";
  return root;
}

bool Exists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

// The name of an existing entry of dir that matches name as Windows would, else name.
std::string MatchEntry(const std::string& dir, const std::string& name) {
  const std::string base = dir.empty() ? "." : dir;
  // An exact hit skips reading the directory; with no folded match either, the name is kept as
  // given, so a path yet to be created still maps.
  if (Exists(base + "/" + name)) return name;
  std::string found = name;
  if (DIR* d = opendir(base.c_str())) {
    while (dirent* e = readdir(d)) {
      if (winnames::SameFolded(e->d_name, name)) {
        found = e->d_name;
        break;
      }
    }
    closedir(d);
  }
  return found;
}

bool ValidComponent(const std::string& c) {
  return !winnames::IsReservedDeviceName(c) && !winnames::HasForbiddenChar(c);
}

std::string& Desktop() {
  static std::string desktop = "C:\\users\\Public\\Desktop";
  return desktop;
}

}  // namespace

void SetAllUsersDesktop(const std::string& windowsPath) {
  Desktop() = windowsPath;
}
const std::string& AllUsersDesktop() {
  return Desktop();
}

void SetDriveRoot(const std::string& root) {
  Root() = root;
}
const std::string& DriveRoot() {
  return Root();
}

err::Code MapPath(const std::string& windowsPath, std::string& posixPath) {
  std::string rest = windowsPath;
  std::string out;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    const std::string drive = Root() + "/" + winnames::Folded(rest[0]);
    if (!Exists(drive)) return err::kPathNotFound;
    out = drive;
    rest = rest.substr(2);
    // Refuses a bare "C:" and a drive-relative "C:a": the drive must be followed by a separator.
    if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) return err::kPathNotFound;
  } else if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
    return err::kPathNotFound;  // UNC and drive-relative paths have no place here
  }
  std::vector<std::string> parts;
  std::string part;
  // The appended separator flushes the last component; empty parts from doubled or trailing
  // separators are dropped.
  for (char ch : rest + '\\') {
    if (ch == '\\' || ch == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += ch;
    }
  }
  // Windows resolves "." and ".." by text and drops trailing dots and blanks of a name.
  std::vector<std::string> kept;
  const bool absolute = !out.empty();
  for (std::string p : parts) {
    if (p == ".") continue;
    if (p == "..") {
      // In an absolute path a ".." above the drive folder is dropped; in a relative path leading
      // ".." parts are kept and passed through unmatched.
      if (!kept.empty() && kept.back() != "..")
        kept.pop_back();
      else if (!absolute)
        kept.push_back(p);
      continue;
    }
    p = std::string(winnames::WithoutTrailingDotsAndBlanks(p));
    if (p.empty() || !ValidComponent(p)) return err::kPathNotFound;
    kept.push_back(p);
  }
  for (const std::string& p : kept)
    out += (out.empty() ? "" : "/") + (p == ".." ? p : MatchEntry(out, p));
  if (windowsPath.empty()) return err::kPathNotFound;
  // A relative path that resolves to nothing, such as "x\..", maps to the current folder.
  if (out.empty()) out = ".";
  posixPath = out;
  return err::kOk;
}

}  // namespace files::posix
