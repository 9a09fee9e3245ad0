// The POSIX stand-ins for Windows' descriptors: a folder only its owner can change, a link
// for a reparse point, root or this user for a trusted owner.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/posix/pathmap.h"

namespace files {

err::Code CreateProtectedDir(const std::string& path) {
  std::string p;
  if (err::Code code = posix::MapPath(path, p)) return code;
  if (mkdir(p.c_str(), 0755) != 0) return posix::CreateDirCode(errno);
  return chmod(p.c_str(), 0755) == 0 ? err::kOk : err::kPathFileAccess;  // whatever the umask
}

err::Code Protect(const std::string& path) {
  std::string p;
  if (err::Code code = posix::MapPath(path, p)) return code;
  struct stat st;
  if (lstat(p.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return err::kPathFileAccess;
  return chmod(p.c_str(), st.st_mode & 0755) == 0 ? err::kOk : err::kPathFileAccess;
}

Trust ExamineTrust(const std::string& path) {
  Trust t;
  std::string p;
  struct stat st;
  if (posix::MapPath(path, p) != err::kOk || lstat(p.c_str(), &st) != 0) return t;
  t.exists = true;
  t.link = S_ISLNK(st.st_mode);
  t.folder = S_ISDIR(st.st_mode);
  t.trustedOwner = st.st_uid == 0 || st.st_uid == geteuid();
  return t;
}

}  // namespace files
