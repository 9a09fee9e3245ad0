#pragma once
// The exit codes of the archive program zip.exe (and of its native twin zipextract), for
// whoever starts it and wants to pass its outcome on: the installer logs each one's meaning.
namespace vzip {

enum ExitCode : int {
  kExitSuccess = 0,         // every file is in place (or was present and kept)
  kExitBadCommandLine = 1,  // no target folder, or a word it does not know
  kExitDamagedArchive = 2,  // the archive cannot be read, is cut short or fails a check
  kExitRefusedEntry = 3,    // an entry would leave the target, is a link or is encrypted
  kExitWriteFailed = 4,     // a folder or file in the target could not be written
  kExitStopped = 5,         // the user closed the window before the end
};

// A few words for a log line; any other number is not one of ours.
constexpr const char* ExitMeaning(int code) {
  switch (code) {
    case kExitSuccess:
      return "every file is in place";
    case kExitBadCommandLine:
      return "bad command line";
    case kExitDamagedArchive:
      return "the archive is damaged";
    case kExitRefusedEntry:
      return "an entry was refused";
    case kExitWriteFailed:
      return "a file could not be written";
    case kExitStopped:
      return "stopped by the user";
    default:
      return "not an exit code of the archive";
  }
}

}  // namespace vzip
