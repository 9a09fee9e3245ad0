#include "platform/folder_rights.h"

namespace rights {

namespace {

// Access bits of folders (winnt.h).
constexpr std::uint32_t kAddFile = 0x2;       // FILE_ADD_FILE, FILE_WRITE_DATA
constexpr std::uint32_t kAddSubfolder = 0x4;  // FILE_ADD_SUBDIRECTORY, FILE_APPEND_DATA
constexpr std::uint32_t kWriteEa = 0x10;      // FILE_WRITE_EA
constexpr std::uint32_t kDeleteChild = 0x40;  // FILE_DELETE_CHILD
constexpr std::uint32_t kWriteAttributes = 0x100;
constexpr std::uint32_t kDelete = 0x10000;
constexpr std::uint32_t kWriteDac = 0x40000;
constexpr std::uint32_t kWriteOwner = 0x80000;
constexpr std::uint32_t kGenericAll = 0x10000000;
constexpr std::uint32_t kGenericWrite = 0x40000000;

// What lets an account change the folder or what setup places in it.
constexpr std::uint32_t kChangesFolder = kAddFile | kAddSubfolder | kWriteEa | kDeleteChild |
                                         kWriteAttributes | kDelete | kWriteDac | kWriteOwner |
                                         kGenericAll | kGenericWrite;
// What lets an account move, delete or re-protect a parent (deleting a child of it renames the
// next folder down).
constexpr std::uint32_t kChangesParent =
    kDeleteChild | kDelete | kWriteDac | kWriteOwner | kGenericAll;

bool Trusted(const std::string& sid, const std::string& self) {
  return sid == kSystem || sid == kAdministrators || sid == kTrustedInstaller ||
         (!self.empty() && sid == self);
}

// Accounts an entry names that are no account of their own: CREATOR OWNER is replaced by
// whoever creates an item (who must be able to add it, which is judged by itself), OWNER
// RIGHTS stands for the owner (who is judged by itself).
bool Placeholder(const std::string& sid) {
  return sid == kCreatorOwner || sid == "S-1-3-4";
}

// Whether an allow entry gives another account any of `rights`, on the folder itself or, with
// `inherited`, on what is created in it. Deny entries take rights only from the accounts they
// name, which need not be every account an allow entry names, so they are not counted.
bool OthersGet(const Descriptor& d, std::uint32_t rights, bool created, const std::string& self) {
  if (d.nullDacl) return true;
  for (const Entry& e : d.dacl) {
    if (!e.allow || (e.mask & rights) == 0) continue;
    if (Trusted(e.sid, self) || Placeholder(e.sid)) continue;
    const bool onItself = (e.flags & kInheritOnly) == 0;
    const bool onCreated = created && (e.flags & (kObjectInherit | kContainerInherit)) != 0;
    if (onItself || onCreated) return true;
  }
  return false;
}

}  // namespace

Judgement Judge(const Descriptor& folder, const std::vector<Descriptor>& parents,
                const std::string& self) {
  if (!Trusted(folder.owner, self)) return {Verdict::OwnerUntrusted, 0};
  if (OthersGet(folder, kChangesFolder, true, self)) return {Verdict::OthersMayChange, 0};
  for (std::size_t i = 0; i < parents.size(); ++i) {
    if (!Trusted(parents[i].owner, self) || OthersGet(parents[i], kChangesParent, false, self))
      return {Verdict::ParentChangeable, i};
  }
  return {};
}

}  // namespace rights
