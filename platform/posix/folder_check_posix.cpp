// A folder held open and judged by its mode bits, read as Wine reads them into a descriptor:
// the owner and SYSTEM full control, the group and everyone else full or read and execute as
// their write bit says. The parents are judged up to the drive's root.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/folder_judgement.h"
#include "platform/folder_rights.h"
#include "platform/posix/pathmap.h"

namespace files {

namespace {

using Verdict = FolderCheck::Verdict;

constexpr std::uint32_t kFull = 0x1f01ff;
constexpr std::uint32_t kModify = 0x1301ff;
constexpr std::uint32_t kReadExecute = 0x1200a9;
constexpr std::uint8_t kInherit = rights::kObjectInherit | rights::kContainerInherit;

std::string UserSid(uid_t uid) {
  return uid == 0 ? rights::kAdministrators : "S-1-5-21-0-0-0-" + std::to_string(uid);
}

rights::Descriptor FromMode(const struct stat& st) {
  rights::Descriptor d;
  d.owner = UserSid(st.st_uid);
  const bool groupWrites = st.st_mode & S_IWGRP, othersWrite = st.st_mode & S_IWOTH;
  d.dacl = {{true, kInherit, kFull, rights::kSystem},
            {true, kInherit, kFull, d.owner},
            {true, kInherit, groupWrites ? kModify : kReadExecute,
             "S-1-5-21-0-0-1-" + std::to_string(st.st_gid)},
            {true, kInherit, othersWrite ? kModify : kReadExecute, "S-1-1-0"}};
  return d;
}

// "C:\a\b" -> "C:\a" -> "C:\"; empty after the root.
std::string ParentOf(std::string path) {
  if (!path.empty() && path.back() == '\\') path.pop_back();
  const std::size_t slash = path.find_last_of('\\');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1 == 3 ? 3 : slash);
}

}  // namespace

struct HeldFolder::Impl {
  int fd = -1;
  std::string path;
};

HeldFolder::HeldFolder() : impl_(std::make_unique<Impl>()) {}
HeldFolder::~HeldFolder() {
  Release();
}

void HeldFolder::Release() {
  if (impl_->fd >= 0) close(impl_->fd);
  impl_->fd = -1;
  impl_->path.clear();
}

// The POSIX layer matches names as given; the path held is the path.
std::string HeldFolder::RealPath() const {
  return impl_->fd >= 0 ? impl_->path : std::string();
}

FolderCheck HeldFolder::Hold(const std::string& path) {
  Release();
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return {Verdict::Network, {}};
  std::string p;
  struct stat st;
  if (posix::MapPath(path, p) != err::kOk || lstat(p.c_str(), &st) != 0)
    return {Verdict::Missing, {}};
  if (S_ISLNK(st.st_mode)) return {Verdict::Link, {}};
  if (!S_ISDIR(st.st_mode)) return {Verdict::NotFolder, {}};
  impl_->fd = open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (impl_->fd < 0 || fstat(impl_->fd, &st) != 0) return {Verdict::Unreadable, {}};
  impl_->path = path;

  std::vector<rights::Descriptor> parents;
  std::vector<std::string> names;
  for (std::string parent = ParentOf(path); !parent.empty(); parent = ParentOf(parent)) {
    const std::string name = parent.size() > 3 ? parent : parent.substr(0, 2);
    struct stat ps;
    if (posix::MapPath(parent, p) != err::kOk || lstat(p.c_str(), &ps) != 0)
      return {Verdict::Unreadable, name};
    if (S_ISLNK(ps.st_mode)) return {Verdict::ParentLink, name};
    parents.push_back(FromMode(ps));
    names.push_back(name);
  }
  return Judged(rights::Judge(FromMode(st), parents, UserSid(geteuid())), names);
}

}  // namespace files
