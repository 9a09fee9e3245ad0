/*
 * Implements the extractor's Disk and Source on POSIX calls. Paths arrive with "\" separators and
 * are turned into "/" before each call. Create opens a uniquely named temporary file next to the
 * target; PosixFile writes into it, and Commit sets the mode and the entry's time, syncs, closes
 * and renames it over the target, while the destructor unlinks the temporary whenever Commit did
 * not finish. FileSource reads the archive at explicit offsets, so no file position is shared
 * between reads.
 */
#include "tools/zip/posix_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace vzip {

using zipfile::Entry;
namespace {

// Only separators change; a drive letter or any other text stays as it is.
std::string Host(std::string p) {
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string Reason(int e) {
  return std::strerror(e);
}

// Owns the open descriptor and the temporary path until Commit has renamed the file into place.
class PosixFile : public OutFile {
 public:
  PosixFile(int fd, std::string tmp, std::string target)
      : fd_(fd), tmp_(std::move(tmp)), target_(std::move(target)) {}
  // Unless the rename succeeded, the temporary is removed, so a failed or abandoned write leaves
  // no file and keeps any old target.
  ~PosixFile() override {
    if (fd_ >= 0) close(fd_);
    if (!placed_) unlink(tmp_.c_str());
  }
  // Loops because write may take fewer bytes than asked; an interrupted call is retried, and any
  // other error returns its text.
  std::string Write(const char* data, std::size_t size) override {
    while (size > 0) {
      ssize_t n = write(fd_, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return Reason(errno);
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return {};
  }
  // Sets mode 0644 and the modification time, syncs the data, then renames; an error at any step
  // returns its text and leaves the temporary for the destructor to remove.
  std::string Commit(const Entry& e) override {
    timespec times[2];
    // UTIME_OMIT leaves the access time as it is; only the modification time is set.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(zipfile::StampedTime(e));
    times[1].tv_nsec = 0;
    if (fchmod(fd_, 0644) != 0 || futimens(fd_, times) != 0 || fsync(fd_) != 0)
      return Reason(errno);
    // fd_ is cleared before close, so the destructor never closes the descriptor a second time
    // even when close fails.
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) return Reason(errno);
    if (rename(tmp_.c_str(), target_.c_str()) != 0) return Reason(errno);
    placed_ = true;
    return {};
  }

 private:
  int fd_;
  std::string tmp_, target_;
  bool placed_ = false;
};

}  // namespace

// stat follows links, so a link to a folder counts as a folder here.
bool PosixDisk::IsDir(const std::string& path) {
  struct stat st;
  return stat(Host(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat does not follow links, so a dangling link still exists.
bool PosixDisk::Exists(const std::string& path) {
  struct stat st;
  return lstat(Host(path).c_str(), &st) == 0;
}

bool PosixDisk::IsLink(const std::string& path) {
  struct stat st;
  return lstat(Host(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// An already existing path is accepted only when it is a folder; a file in its place returns the
// mkdir error.
std::string PosixDisk::MakeDir(const std::string& path) {
  if (mkdir(Host(path).c_str(), 0755) == 0 || (errno == EEXIST && IsDir(path))) return {};
  return Reason(errno);
}

std::unique_ptr<OutFile> PosixDisk::Create(const std::string& path, std::string& error) {
  std::string host = Host(path);
  // For "a/b.txt" the template is "a/.vzip-XXXXXX", which mkstemp fills in and creates
  // exclusively; with no "/" npos + 1 is 0 and the template has no folder part.
  std::string tmp = host.substr(0, host.find_last_of('/') + 1) + ".vzip-XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) {
    error = Reason(errno);
    return nullptr;
  }
  return std::make_unique<PosixFile>(fd, tmp, host);
}

// Size stays 0 when the descriptor is invalid or fstat fails.
FileSource::FileSource(int fd) : fd_(fd) {
  struct stat st;
  if (fd_ >= 0 && fstat(fd_, &st) == 0) size_ = static_cast<std::uint64_t>(st.st_size);
}

FileSource::~FileSource() {
  if (fd_ >= 0) close(fd_);
}

bool FileSource::ReadAt(std::uint64_t offset, void* into, std::size_t n) {
  char* p = static_cast<char*>(into);
  while (n > 0) {
    ssize_t got = pread(fd_, p, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 bytes means the range runs past the end of the file, which is a failure like a
    // read error.
    if (got <= 0) return false;
    p += got;
    offset += static_cast<std::uint64_t>(got);
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace vzip
