#pragma once
// What setup.exe tells whoever started it, the same in interactive and silent runs.
#include "install/report.h"

namespace MODULE11 {

enum ExitCode : int {
  kExitInstalled = 0,           // every step succeeded
  kExitCannotStart = 1,         // setup.inf or the agreement unreadable, bad switches, no log
  kExitCancelled = 2,           // the person cancelled before anything was installed
  kExitDirectoriesRefused = 3,  // silent runs only; interactive ones show the form again
  kExitIncomplete = 4,          // installed, but some steps failed
  kExitArchiveFailed = 5,       // the archive could not start, or ended with a failure
  kExitRestartNeeded = 3010,    // installed; files in use are replaced at the next restart
};

inline ExitCode ExitCodeOf(const Report& report) {
  if (report.archiveFailed) return kExitArchiveFailed;
  if (!report.Complete()) return kExitIncomplete;
  if (!report.atRestart.empty()) return kExitRestartNeeded;
  return kExitInstalled;
}

}  // namespace MODULE11
