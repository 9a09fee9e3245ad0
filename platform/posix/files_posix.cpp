#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/files.h"
#include "platform/posix/pathmap.h"

namespace files {

namespace {

int OpenCode(int e) {
  switch (e) {
    case ENOENT:
      return err::kFileNotFound;
    case EACCES:
    case EPERM:
      return err::kPermissionDenied;
    case ENOTDIR:
    case ENAMETOOLONG:
      return err::kPathNotFound;
    default:
      return err::kPathFileAccess;
  }
}

int WriteCode(int e) {
  return e == ENOSPC || e == EDQUOT ? err::kDiskFull : err::kDeviceIO;
}

std::string ParentOf(const std::string& p) {
  std::size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : p.substr(0, slash);
}

std::string NameOf(const std::string& p) {
  std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

bool WriteAll(int fd, const char* data, std::size_t n, int& code) {
  while (n > 0) {
    ssize_t w = write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      code = WriteCode(errno);
      return false;
    }
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

constexpr off_t kWritebackStep = 8 << 20;

// Streams everything from in to out; 0 or a failure code. The kernel copies without a trip
// through user memory where it can, and the written data starts going to the disk every few
// megabytes, so the final flush has little left to wait for. A source whose size changes
// meanwhile fails the copy: what was read would be neither its old nor its new content.
int Pump(int in, int out, off_t expected) {
  std::vector<char> buf;
  bool kernelCopy = true;
  off_t done = 0, kicked = 0;
  for (;;) {
    ssize_t n = -1;
    if (kernelCopy) {
      n = copy_file_range(in, nullptr, out, nullptr, 1 << 20, 0);
      if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        kernelCopy = false;
        continue;
      }
      if (n < 0 && errno != EINTR) return WriteCode(errno);
    } else {
      if (buf.empty()) buf.resize(1 << 20);
      ssize_t r = read(in, buf.data(), buf.size());
      if (r < 0 && errno != EINTR) return err::kDeviceIO;
      if (r > 0) {
        int code = 0;
        if (!WriteAll(out, buf.data(), static_cast<std::size_t>(r), code)) return code;
      }
      n = r;
    }
    if (n < 0) continue;  // interrupted
    if (n == 0) return done == expected ? 0 : err::kDeviceIO;
    done += n;
    if (done - kicked >= kWritebackStep) {
      sync_file_range(out, kicked, done - kicked, SYNC_FILE_RANGE_WRITE);
      kicked = done;
    }
  }
}

}  // namespace

struct InFile::Impl {
  int fd = -1;
};

InFile::InFile() : impl_(std::make_unique<Impl>()) {}
InFile::~InFile() {
  Close();
}

int InFile::Open(const std::string& path) {
  Close();
  std::string p;
  if (int code = posix::MapPath(path, p)) return code;
  int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return OpenCode(errno);
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return err::kPathFileAccess;  // Windows opens no directory as a file
  }
  impl_->fd = fd;
  return 0;
}

int InFile::Read(char* buf, std::size_t n, std::size_t& got) {
  got = 0;
  if (impl_->fd < 0) return err::kBadFileName;
  for (;;) {
    ssize_t r = read(impl_->fd, buf, n);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return err::kDeviceIO;
    got = static_cast<std::size_t>(r);
    return 0;
  }
}

int InFile::Close() {
  if (impl_->fd < 0) return 0;
  int rc = close(impl_->fd);
  impl_->fd = -1;
  return rc == 0 ? 0 : err::kDeviceIO;
}

bool InFile::IsOpen() const {
  return impl_->fd >= 0;
}

std::string DecodeCodePage(std::string_view bytes) {
  // Windows-1252: 0x80..0x9F differ from Latin-1; unassigned bytes keep their C1 value.
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) {
    char32_t c = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

int CopyFile(const std::string& source, const std::string& target) {
  std::string src, dst;
  if (int code = posix::MapPath(source, src)) return code;
  if (int code = posix::MapPath(target, dst)) return code;
  int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return OpenCode(errno);
  struct stat st;
  if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(in);
    return err::kPathFileAccess;
  }
  // Windows refuses to replace a read-only file or a directory.
  struct stat old;
  if (stat(dst.c_str(), &old) == 0 && (S_ISDIR(old.st_mode) || !(old.st_mode & S_IWUSR))) {
    close(in);
    return err::kPathFileAccess;
  }
  std::string tmp = ParentOf(dst) + "/." + NameOf(dst) + ".XXXXXX";
  int out = mkstemp(tmp.data());
  if (out < 0) {
    close(in);
    return OpenCode(errno);
  }
  int code = Pump(in, out, st.st_size);
  close(in);
  if (code == 0 && fchmod(out, st.st_mode & 0777) != 0) code = err::kPathFileAccess;
  if (code == 0 && fdatasync(out) != 0) code = WriteCode(errno);
  if (close(out) != 0 && code == 0) code = WriteCode(errno);
  if (code == 0 && rename(tmp.c_str(), dst.c_str()) != 0) code = OpenCode(errno);
  if (code != 0) unlink(tmp.c_str());
  return code;
}

int CreateDir(const std::string& path) {
  std::string p;
  if (int code = posix::MapPath(path, p)) return code;
  if (mkdir(p.c_str(), 0755) == 0) return 0;
  switch (errno) {
    case EEXIST:
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
      return err::kPathFileAccess;
    default:
      return err::kPathNotFound;
  }
}

}  // namespace files
