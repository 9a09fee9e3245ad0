#pragma once
// What setup.exe tells whoever started it, the same in interactive and silent runs, for
// installs and uninstalls alike. Each code means one thing.
#include "install/report.h"

namespace MODULE11 {

enum ExitCode : int {
  kExitSuccess = 0,             // installed or removed, every step succeeded; also /?
  kExitCannotStart = 1,         // media or record unreadable, bad switches, no log, no lock
  kExitCancelled = 2,           // the person cancelled before anything was installed
  kExitDirectoriesRefused = 3,  // silent runs only; interactive ones show the form again
  kExitIncomplete = 4,          // installed (removed), but some steps failed (files stayed)
  kExitArchiveFailed = 5,       // the archive could not start, or ended with a failure
  kExitSetupRunning = 1618,     // another setup of the product is running; nothing was done
  kExitLaterVersion = 1638,     // a later version's record is in the folder; nothing was done
  kExitRestartNeeded = 3010,    // installed; files in use are replaced at the next restart
};

inline ExitCode ExitCodeOf(const Report& report) {
  if (report.archiveFailed) return kExitArchiveFailed;
  if (!report.Complete()) return kExitIncomplete;
  if (!report.atRestart.empty()) return kExitRestartNeeded;
  return kExitSuccess;
}

}  // namespace MODULE11
