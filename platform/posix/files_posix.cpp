#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/posix/pathmap.h"

namespace files {

namespace {

err::Code OpenCode(int e) {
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

err::Code WriteCode(int e) {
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

bool WriteAll(int fd, const char* data, std::size_t n, err::Code& code) {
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
err::Code Pump(int in, int out, off_t expected) {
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
        err::Code code = err::kOk;
        if (!WriteAll(out, buf.data(), static_cast<std::size_t>(r), code)) return code;
      }
      n = r;
    }
    if (n < 0) continue;  // interrupted
    if (n == 0) return done == expected ? err::kOk : err::kDeviceIO;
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

err::Code InFile::Open(const std::string& path) {
  Close();
  std::string p;
  if (err::Code code = posix::MapPath(path, p)) return code;
  int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return OpenCode(errno);
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return err::kPathFileAccess;  // Windows opens no directory as a file
  }
  impl_->fd = fd;
  return err::kOk;
}

err::Code InFile::Read(char* buf, std::size_t n, std::size_t& got) {
  got = 0;
  if (impl_->fd < 0) return err::kBadFileName;
  for (;;) {
    ssize_t r = read(impl_->fd, buf, n);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return err::kDeviceIO;
    got = static_cast<std::size_t>(r);
    return err::kOk;
  }
}

err::Code InFile::Seek(std::uint64_t offset) {
  if (impl_->fd < 0) return err::kBadFileName;
  return lseek(impl_->fd, static_cast<off_t>(offset), SEEK_SET) < 0 ? err::kDeviceIO : err::kOk;
}

std::uint64_t InFile::Size() const {
  struct stat st;
  return impl_->fd >= 0 && fstat(impl_->fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

err::Code InFile::Close() {
  if (impl_->fd < 0) return err::kOk;
  int rc = close(impl_->fd);
  impl_->fd = -1;
  return rc == 0 ? err::kOk : err::kDeviceIO;
}

bool InFile::IsOpen() const {
  return impl_->fd >= 0;
}

std::string DecodeCodePage(std::string_view bytes) {
  return cp1252::Decode(bytes);  // the ANSI code page of the Windows we stand in for
}

// POSIX replaces and removes files that a program holds at once: nothing waits for a
// restart here, so every change takes effect now.
err::Code CopyFile(const std::string& source, const std::string& target, err::Effect* effect,
                   Access access) {
  if (effect) *effect = err::Effect::Now;
  std::string src, dst;
  if (err::Code code = posix::MapPath(source, src)) return code;
  if (err::Code code = posix::MapPath(target, dst)) return code;
  int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return OpenCode(errno);
  struct stat st;
  if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(in);
    return err::kPathFileAccess;
  }
  // Windows refuses to replace a read-only file or a directory. A file in use needs no care
  // here: POSIX lets a rename replace a file that another program holds open.
  struct stat old;
  if (stat(dst.c_str(), &old) == 0 && (S_ISDIR(old.st_mode) || !(old.st_mode & S_IWUSR))) {
    close(in);
    return S_ISDIR(old.st_mode) ? err::kPathFileAccess : err::kReadOnly;
  }
  std::string tmp = ParentOf(dst) + "/." + NameOf(dst) + ".XXXXXX";
  int out = mkstemp(tmp.data());
  if (out < 0) {
    close(in);
    return OpenCode(errno);
  }
  err::Code code = Pump(in, out, st.st_size);
  close(in);
  // Only its owner may write a file for administrators alone, from before it has a name.
  const mode_t keep = access == Access::AdminOnly ? 0755 : 0777;
  if (code == err::kOk && fchmod(out, st.st_mode & keep) != 0) code = err::kPathFileAccess;
  if (code == err::kOk && fdatasync(out) != 0) code = WriteCode(errno);
  if (close(out) != 0 && code == err::kOk) code = WriteCode(errno);
  if (code == err::kOk && rename(tmp.c_str(), dst.c_str()) != 0) code = OpenCode(errno);
  if (code != err::kOk) unlink(tmp.c_str());
  return code;
}

struct OutFile::Impl {
  int fd = -1;
};

OutFile::OutFile() : impl_(std::make_unique<Impl>()) {}
OutFile::~OutFile() {
  Close();
}

err::Code OutFile::Create(const std::string& path, bool mustBeNew) {
  Close();
  std::string p;
  if (err::Code code = posix::MapPath(path, p)) return code;
  // Emptied only once it is known to be a file of its own; O_NONBLOCK keeps a FIFO from
  // blocking the open.
  const int flags =
      O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (mustBeNew ? O_EXCL : 0);
  const int fd = open(p.c_str(), flags, 0644);
  if (fd < 0) {
    if (errno == ELOOP) return err::kPermissionDenied;  // the name is a link
    return errno == EEXIST ? err::kPathFileAccess : OpenCode(errno);
  }
  // Root stands for the administrators: a file another user owns is theirs to change.
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
      (st.st_uid != 0 && st.st_uid != geteuid())) {
    close(fd);
    return err::kPermissionDenied;
  }
  if (ftruncate(fd, 0) != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    const err::Code code = WriteCode(errno);
    close(fd);
    return code;
  }
  impl_->fd = fd;
  return err::kOk;
}

err::Code OutFile::Write(std::string_view bytes) {
  if (impl_->fd < 0) return err::kBadFileName;
  err::Code code = err::kOk;
  return WriteAll(impl_->fd, bytes.data(), bytes.size(), code) ? err::kOk : code;
}

err::Code OutFile::Close() {
  if (impl_->fd < 0) return err::kOk;
  const int rc = close(impl_->fd);
  impl_->fd = -1;
  return rc == 0 ? err::kOk : err::kDeviceIO;
}

bool OutFile::IsOpen() const {
  return impl_->fd >= 0;
}

// Tests give drive C: a Temp folder, as Windows has one.
std::string TempFolder() {
  return "C:\\Temp";
}

std::string CurrentFolder() {
  std::string buf(4096, '\0');
  if (!getcwd(buf.data(), buf.size())) return ".";
  buf.resize(std::strlen(buf.c_str()));
  return buf;
}

err::Code SetCurrentFolder(const std::string& path) {
  std::string p;
  if (err::Code code = posix::MapPath(path, p)) return code;
  return chdir(p.c_str()) == 0 ? err::kOk : OpenCode(errno);
}

Facts Examine(const std::string& path) {
  Facts f;
  std::string p;
  struct stat st;
  if (posix::MapPath(path, p) != err::kOk || stat(p.c_str(), &st) != 0) return f;
  f.exists = true;
  f.folder = S_ISDIR(st.st_mode);
  f.size = static_cast<std::uint64_t>(st.st_size);
  f.modified = st.st_mtime;
  return f;
}

// 0644 is already only its owner's to change: both kinds of Access are written alike.
err::Code WriteWhole(const std::string& path, std::string_view bytes, Access) {
  std::string dst;
  if (err::Code code = posix::MapPath(path, dst)) return code;
  std::string tmp = ParentOf(dst) + "/." + NameOf(dst) + ".XXXXXX";
  int out = mkstemp(tmp.data());
  if (out < 0) return OpenCode(errno);
  err::Code code = err::kOk;
  if (!WriteAll(out, bytes.data(), bytes.size(), code)) {
  } else if (fchmod(out, 0644) != 0 || fdatasync(out) != 0) {
    code = WriteCode(errno);
  }
  if (close(out) != 0 && code == err::kOk) code = WriteCode(errno);
  if (code == err::kOk && rename(tmp.c_str(), dst.c_str()) != 0) code = OpenCode(errno);
  if (code != err::kOk) unlink(tmp.c_str());
  return code;
}

err::Code RemoveFile(const std::string& path, err::Effect* effect) {
  if (effect) *effect = err::Effect::Now;
  std::string p;
  if (err::Code code = posix::MapPath(path, p)) return code;
  struct stat st;
  if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return err::kPathFileAccess;
  return unlink(p.c_str()) == 0 ? err::kOk : OpenCode(errno);
}

err::Code RemoveFolder(const std::string& path) {
  std::string p;
  if (err::Code code = posix::MapPath(path, p)) return code;
  if (rmdir(p.c_str()) == 0) return err::kOk;
  return errno == ENOENT ? err::kPathNotFound : err::kPathFileAccess;
}

std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> out;
  std::string p;
  if (posix::MapPath(folder, p) != err::kOk) return out;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(p, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // A link may lead anywhere: it is listed as itself, never entered.
    if (it->is_directory(ec) && !it->is_symlink(ec)) continue;
    std::string rel = it->path().lexically_relative(p).string();
    for (char& c : rel)
      if (c == '/') c = '\\';
    out.push_back(rel);
  }
  std::sort(out.begin(), out.end());
  return out;
}

err::Code RemoveRunningProgram(const std::string& path, err::Effect* effect) {
  return RemoveFile(path, effect);
}

std::string AllUsersDesktop() {
  return posix::AllUsersDesktop();
}

err::Code CreateDir(const std::string& path) {
  std::string p;
  if (err::Code code = posix::MapPath(path, p)) return code;
  if (mkdir(p.c_str(), 0755) == 0) return err::kOk;
  return posix::CreateDirCode(errno);
}

namespace posix {

// Only the name or the shape of the path makes a bad directory; a full disk or a device
// error says nothing about the path, and the rest means it exists or is refused.
err::Code CreateDirCode(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
      return err::kPathNotFound;
    case ENOSPC:
    case EDQUOT:
      return err::kDiskFull;
    case EIO:
      return err::kDeviceIO;
    default:  // EEXIST, EACCES, EPERM, EROFS, EBUSY, EMLINK, ...
      return err::kPathFileAccess;
  }
}

}  // namespace posix

}  // namespace files
