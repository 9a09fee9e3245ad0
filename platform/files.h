#pragma once
// File system operations. Paths are Windows paths in UTF-8 ("C:\Dir\f.txt" or relative to
// the current directory); every failure is a code from errors.h.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"

namespace files {

// A file opened for reading raw bytes.
class InFile {
 public:
  InFile();
  ~InFile();
  InFile(const InFile&) = delete;
  InFile& operator=(const InFile&) = delete;

  // Fails on a missing file and on a directory.
  [[nodiscard]] err::Code Open(const std::string& path);
  // Reads up to n bytes; got == 0 with code 0 means end of file.
  [[nodiscard]] err::Code Read(char* buf, std::size_t n, std::size_t& got);
  // The next Read starts at this offset from the start of the file.
  [[nodiscard]] err::Code Seek(std::uint64_t offset);
  std::uint64_t Size() const;
  err::Code Close();
  bool IsOpen() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A file written from its start; every write goes to the file at once, so what was written
// survives the program ending at any moment. Tests derive failing ones.
class OutFile {
 public:
  OutFile();
  virtual ~OutFile();
  OutFile(const OutFile&) = delete;
  OutFile& operator=(const OutFile&) = delete;

  // Creates the file, or opens the one there and empties it; with mustBeNew a file already
  // there is refused (kPathFileAccess). Never through a link: a path that is a link, names
  // no regular file or names one with other hard links is refused (kPermissionDenied), so
  // no other file can be emptied through it; so is a file that an account other than an
  // administrator (or this one) owns, as its owner may change it whenever it likes.
  [[nodiscard]] virtual err::Code Create(const std::string& path, bool mustBeNew);
  [[nodiscard]] virtual err::Code Write(std::string_view bytes);
  err::Code Close();
  bool IsOpen() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Who may change a file setup writes: whoever may change what its folder holds, or only
// administrators, its descriptor given in the create call (so there is no moment without it).
enum class Access { Inherited, AdminOnly };

// The folder for temporary files (no trailing backslash).
std::string TempFolder();
// The current directory.
std::string CurrentFolder();
// Makes `path` the current directory.
[[nodiscard]] err::Code SetCurrentFolder(const std::string& path);

// Decodes bytes of the system code page (8-bit text files) into UTF-8.
std::string DecodeCodePage(std::string_view bytes);

// Copies source to target, creating or replacing it in one step: on any failure the target
// keeps its old content (or stays absent) and no temporary file is left behind. A read-only
// target is refused (kReadOnly). A target that another program holds is replaced if it can
// be at all; else the new file waits beside it until Windows restarts (Effect::AtRestart).
[[nodiscard]] err::Code CopyFile(const std::string& source, const std::string& target,
                                 err::Effect* effect = nullptr, Access access = Access::Inherited);

// What a path names, for deciding whether a file is still as it was placed.
struct Facts {
  bool exists = false;
  bool folder = false;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // seconds since 1970, UTC
};
Facts Examine(const std::string& path);

// The whole of a small file (a record, a shortcut); kBadFileName when it exceeds `limit`.
[[nodiscard]] err::Code ReadWhole(const std::string& path, std::string& bytes,
                                  std::uint64_t limit = 16 << 20);
// Writes the file whole or not at all, replacing one of that name in one step.
[[nodiscard]] err::Code WriteWhole(const std::string& path, std::string_view bytes,
                                   Access access = Access::Inherited);

// Removes a file. One another program holds is deleted when Windows restarts
// (Effect::AtRestart), but only where every folder of its path is administrators' alone
// (else kPermissionDenied): the deletion then follows whatever the path leads to.
[[nodiscard]] err::Code RemoveFile(const std::string& path, err::Effect* effect = nullptr);
// Removes an empty folder; one with anything in it stays (kPathFileAccess).
[[nodiscard]] err::Code RemoveFolder(const std::string& path);
// The files below a folder, as paths relative to it ('\' between folders), sorted. A link
// (a junction, a symbolic link, any reparse point) is listed as itself and never entered.
std::vector<std::string> FilesBelow(const std::string& folder);
// Takes the running program's own file out of its folder, so the folder can go: it moves into
// a folder only administrators can change and is deleted there when Windows restarts.
[[nodiscard]] err::Code RemoveRunningProgram(const std::string& path,
                                             err::Effect* effect = nullptr);

// The desktop folder every user sees (no trailing backslash); empty when there is none.
std::string AllUsersDesktop();

// Creates one directory level; the parent must exist. kPathFileAccess: it exists already or
// is refused; kPathNotFound: the name or the path is bad (missing parent, forbidden name);
// anything else (a full disk, a device error) says nothing about the path.
[[nodiscard]] err::Code CreateDir(const std::string& path);

}  // namespace files

namespace files {

// Creates one directory level that only administrators can change, with its descriptor given
// in the create call, so there is no moment without it: owner Administrators; SYSTEM and
// Administrators full control; Users read and execute; nothing inherited from the parent.
// What is created inside inherits it. The codes are CreateDir's.
[[nodiscard]] err::Code CreateProtectedDir(const std::string& path);
// Gives an existing file or folder that same descriptor, through a handle that was checked to
// be the path named (no link on the way, none swapped in).
[[nodiscard]] err::Code Protect(const std::string& path);

// What decides whether a folder setup did not create may be trusted.
struct Trust {
  bool exists = false;
  bool folder = false;
  bool link = false;          // a reparse point: junction, symbolic link or mount point
  bool trustedOwner = false;  // Administrators, SYSTEM, TrustedInstaller or this account
};
// Looks at the path itself, never at what a link leads to.
Trust ExamineTrust(const std::string& path);

// Whether an elevated setup may use a folder, as its descriptor and its parents' say.
struct FolderCheck {
  enum class Verdict {
    Usable,
    Missing,           // nothing there
    NotFolder,         // a file
    Link,              // a reparse point: junction, symbolic link or mount point
    OwnerUntrusted,    // another account owns it
    OthersMayChange,   // another account may add, write or delete in it, or change it
    ParentChangeable,  // another account may move, delete or change `parent`
    ParentLink,        // `parent` is a reparse point
    NoDescriptors,     // its volume keeps no descriptors (FAT, exFAT)
    Network,           // on a share or a network drive
    Unreadable,        // its descriptor or a parent's could not be read
  };
  Verdict verdict = Verdict::Missing;
  std::string parent;  // ParentChangeable, ParentLink: that folder, without a backslash
};

// A folder opened as itself (never what a link leads to) and judged; while it is held nobody
// can delete or rename it, so what was judged is what setup writes into.
class HeldFolder {
 public:
  HeldFolder();
  ~HeldFolder();
  HeldFolder(const HeldFolder&) = delete;
  HeldFolder& operator=(const HeldFolder&) = delete;

  // Opens and judges `path` (no trailing backslash); it stays held, whatever the verdict,
  // until Release.
  FolderCheck Hold(const std::string& path);
  void Release();
  // Where the held folder is, as Windows names it (long names, no trailing backslash); empty
  // when nothing is held or Windows cannot tell.
  std::string RealPath() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace files

namespace files {

// Removes a file, or an empty folder, below the folder `bound`, never following a link: the
// path is opened as itself, and one whose real place is not below the real place of `bound`
// (a link on the way, or `bound` itself a link) is refused with kPermissionDenied, as is one
// this account may not delete. A file another program holds is deleted when Windows restarts
// (Effect::AtRestart) as RemoveFile says; a folder with anything in it stays (kPathFileAccess).
[[nodiscard]] err::Code RemoveWithin(const std::string& path, const std::string& bound,
                                     err::Effect* effect = nullptr);

}  // namespace files
