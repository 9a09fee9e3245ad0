#pragma once
// Who may change a folder, judged from its descriptor and its parents' descriptors as data: the
// Win32 layer reads real descriptors into this form, tests build them from SDDL.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rights {

// Windows' values, so a backend copies them as they come.
inline constexpr std::uint8_t kObjectInherit = 0x01;     // OI: files created inside get it
inline constexpr std::uint8_t kContainerInherit = 0x02;  // CI: folders created inside get it
inline constexpr std::uint8_t kInheritOnly = 0x08;       // IO: not for the folder itself
inline constexpr std::uint8_t kInherited = 0x10;         // ID: came from the parent

inline constexpr const char* kSystem = "S-1-5-18";
inline constexpr const char* kAdministrators = "S-1-5-32-544";
inline constexpr const char* kTrustedInstaller =
    "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
inline constexpr const char* kCreatorOwner = "S-1-3-0";

// What setup gives a folder it creates: owner Administrators; SYSTEM and Administrators full
// control, Users read and execute (0x1200a9), each inherited by what the folder holds; the
// parent's entries not inherited (protected).
inline constexpr const char* kProtectedFolderSddl =
    "O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";

struct Entry {
  bool allow = true;  // false: a deny entry
  std::uint8_t flags = 0;
  std::uint32_t mask = 0;
  std::string sid;  // "S-1-..."
};

struct Descriptor {
  std::string owner;      // "S-1-..."
  bool nullDacl = false;  // no list at all: everyone may do everything
  std::vector<Entry> dacl;
};

enum class Verdict {
  Usable,
  OwnerUntrusted,    // the folder's owner is another account
  OthersMayChange,   // another account may add, write or delete in it, or change it
  ParentChangeable,  // another account may move, delete or change a parent
};

struct Judgement {
  Verdict verdict = Verdict::Usable;
  std::size_t parent = 0;  // ParentChangeable: its index in `parents`
};

// Whether an elevated setup may use `folder`: no account but SYSTEM, Administrators,
// TrustedInstaller and `self` (the account running setup) may own it, add, write or delete in
// it, delete or rename it or change its descriptor; and none may delete, rename or change the
// descriptor of any of `parents` (nearest first, up to the root).
Judgement Judge(const Descriptor& folder, const std::vector<Descriptor>& parents,
                const std::string& self);

}  // namespace rights
