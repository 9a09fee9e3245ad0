// A folder an elevated setup writes into: opened as itself and held against deletion and
// renaming, its volume, descriptor and parents read and handed to the portable judge.
#include <aclapi.h>
#include <sddl.h>
#include <windows.h>

#include "platform/files.h"
#include "platform/folder_judgement.h"
#include "platform/folder_rights.h"
#include "platform/win32/admin_only.h"
#include "platform/win32/file_handles.h"
#include "platform/win32/win32_text.h"

namespace files {

namespace {

using Verdict = FolderCheck::Verdict;

// Windows keeps the sharing of a handle only when it may read data (list a folder), write or
// delete, so a held folder is opened for listing too.
HANDLE OpenAsItself(const std::wstring& path, DWORD share) {
  return CreateFileW(path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY, share,
                     nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

bool IsLink(HANDLE h) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  return !GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag) ||
         (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// "C:\a\b" -> "C:\a" -> "C:\"; empty at the root.
std::wstring ParentOf(const std::wstring& path) {
  std::wstring p = path;
  if (!p.empty() && p.back() == L'\\') p.pop_back();
  const std::size_t slash = p.find_last_of(L'\\');
  if (slash == std::wstring::npos) return {};
  return p.substr(0, slash + 1 == 3 ? 3 : slash);  // keep the root's backslash
}

}  // namespace

struct HeldFolder::Impl {
  HANDLE handle = INVALID_HANDLE_VALUE;
};

HeldFolder::HeldFolder() : impl_(std::make_unique<Impl>()) {}
HeldFolder::~HeldFolder() {
  Release();
}

void HeldFolder::Release() {
  if (impl_->handle != INVALID_HANDLE_VALUE) CloseHandle(impl_->handle);
  impl_->handle = INVALID_HANDLE_VALUE;
}

std::string HeldFolder::RealPath() const {
  if (impl_->handle == INVALID_HANDLE_VALUE) return {};
  const std::wstring real = win32::FinalPath(impl_->handle);
  constexpr std::wstring_view local = L"\\\\?\\";
  if (!real.starts_with(local) || real.size() < local.size() + 3 || real[local.size() + 1] != L':')
    return {};  // a share, or not known
  std::wstring path = real.substr(local.size());
  if (path.size() > 3 && path.back() == L'\\') path.pop_back();
  return win32::Utf8(path);
}

FolderCheck HeldFolder::Hold(const std::string& path) {
  Release();
  const std::wstring wide = win32::Wide(path);
  if (wide.size() < 3 || wide[1] != L':' || wide[2] != L'\\') return {Verdict::Network, {}};
  if (GetDriveTypeW(wide.substr(0, 3).c_str()) == DRIVE_REMOTE) return {Verdict::Network, {}};

  // No delete sharing: nobody renames or deletes it while it is held.
  impl_->handle = OpenAsItself(wide, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (impl_->handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return {missing ? Verdict::Missing : Verdict::Unreadable, {}};
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(impl_->handle, &info)) return {Verdict::Unreadable, {}};
  if (IsLink(impl_->handle)) return {Verdict::Link, {}};
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return {Verdict::NotFolder, {}};
  DWORD volumeFlags = 0;
  if (!GetVolumeInformationByHandleW(impl_->handle, nullptr, 0, nullptr, nullptr, &volumeFlags,
                                     nullptr, 0))
    return {Verdict::Unreadable, {}};
  if (!(volumeFlags & FILE_PERSISTENT_ACLS)) return {Verdict::NoDescriptors, {}};

  rights::Descriptor folder;
  if (!win32::ReadRights(impl_->handle, folder)) return {Verdict::Unreadable, {}};
  std::vector<rights::Descriptor> parents;
  std::vector<std::string> names;
  for (std::wstring p = ParentOf(wide); !p.empty(); p = ParentOf(p)) {
    const std::string name = win32::Utf8(p.size() > 3 ? p : p.substr(0, 2));
    HANDLE h = OpenAsItself(p, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (h == INVALID_HANDLE_VALUE) return {Verdict::Unreadable, name};
    const bool link = p.size() > 3 && IsLink(h);
    rights::Descriptor d;
    const bool read = win32::ReadRights(h, d);
    CloseHandle(h);
    if (link) return {Verdict::ParentLink, name};
    if (!read) return {Verdict::Unreadable, name};
    parents.push_back(std::move(d));
    names.push_back(name);
  }
  return Judged(rights::Judge(folder, parents, win32::SelfSid()), names);
}

}  // namespace files
