// Bounded removal on POSIX: the real place of the parent folder must lie below the real place
// of the bound, and the last name is removed as itself (unlink and rmdir never follow it).
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/files.h"
#include "platform/posix/pathmap.h"

namespace files {

namespace {

std::string RealPath(const std::string& path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

err::Code Code(int e) {
  if (e == ENOENT || e == ENOTDIR) return err::kFileNotFound;
  if (e == EACCES || e == EPERM || e == EROFS) return err::kPermissionDenied;
  return err::kPathFileAccess;
}

}  // namespace

err::Code RemoveWithin(const std::string& path, const std::string& bound, err::Effect* effect) {
  if (effect) *effect = err::Effect::Now;  // nothing waits for a restart here
  std::string p, b;
  if (err::Code code = posix::MapPath(path, p)) return code;
  if (err::Code code = posix::MapPath(bound, b)) return code;
  struct stat st;
  if (lstat(b.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return err::kPermissionDenied;
  const std::string realBound = RealPath(b);
  const std::string realParent = RealPath(p.substr(0, p.find_last_of('/')));
  if (realBound.empty() || realParent.empty()) return err::kFileNotFound;
  if (realParent != realBound && !realParent.starts_with(realBound + "/"))
    return err::kPermissionDenied;
  if (lstat(p.c_str(), &st) != 0) return Code(errno);
  if (S_ISDIR(st.st_mode)) {
    if (rmdir(p.c_str()) == 0) return err::kOk;
    return errno == ENOTEMPTY || errno == EEXIST ? err::kPathFileAccess : Code(errno);
  }
  return unlink(p.c_str()) == 0 ? err::kOk : Code(errno);
}

}  // namespace files
