#pragma once
// The exit codes of the archive program zip.exe (and of its native twin zipextract), for
// whoever starts it and wants to pass its outcome on.
namespace vzip {

enum ExitCode : int {
  kExitSuccess = 0,         // every file is in place (or was present and kept)
  kExitBadCommandLine = 1,  // no target folder, or a word it does not know
  kExitDamagedArchive = 2,  // the archive cannot be read, is cut short or fails a check
  kExitRefusedEntry = 3,    // an entry would leave the target, is a link or is encrypted
  kExitWriteFailed = 4,     // a folder or file in the target could not be written
  kExitStopped = 5,         // the user closed the window before the end
};

}  // namespace vzip
