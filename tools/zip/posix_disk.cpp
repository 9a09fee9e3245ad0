#include "tools/zip/posix_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vzip {
namespace {

std::string Host(std::string p) {
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string Reason(int e) {
  return std::strerror(e);
}

}  // namespace

bool PosixDisk::IsDir(const std::string& path) {
  struct stat st;
  return stat(Host(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PosixDisk::Exists(const std::string& path) {
  struct stat st;
  return lstat(Host(path).c_str(), &st) == 0;
}

std::string PosixDisk::MakeDir(const std::string& path) {
  if (mkdir(Host(path).c_str(), 0755) == 0 || (errno == EEXIST && IsDir(path))) return {};
  return Reason(errno);
}

std::string PosixDisk::WriteFile(const std::string& path, std::string_view data) {
  std::string host = Host(path);
  std::string tmp = host.substr(0, host.find_last_of('/') + 1) + ".vzip-XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) return Reason(errno);
  const char* p = data.data();
  std::size_t left = data.size();
  int e = 0;
  while (left > 0 && e == 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno != EINTR) e = errno;
    if (n > 0) p += n, left -= static_cast<std::size_t>(n);
  }
  if (e == 0 && fsync(fd) != 0) e = errno;
  if (close(fd) != 0 && e == 0) e = errno;
  if (e == 0) fchmodat(AT_FDCWD, tmp.c_str(), 0644, 0);
  if (e == 0 && rename(tmp.c_str(), host.c_str()) != 0) e = errno;
  if (e != 0) {
    unlink(tmp.c_str());
    return Reason(e);
  }
  return {};
}

}  // namespace vzip
