#pragma once
// Install!: from the two typed directories to the final report.
#include <string>

#include "install/prompts.h"
#include "install/report.h"
#include "install/run_info.h"
#include "install/state.h"

namespace MODULE11 {

// How an install ended.
enum class Ending {
  SystemDirMissing,   // the system directory was empty (or blanks only); nothing done
  InstallDirMissing,  // the installation directory was empty (or blanks only); nothing done
  NotConfirmed,       // the person did not confirm the directories; nothing done
  BadDirectory,       // the installation directory's name or path is bad; nothing done
  FolderRefused,      // the installation directory may not be used (see why); nothing done
  NewerRecord,        // a later setup's record is in the folder (see why); nothing done
  Installed,          // every step ran and the final report was given
};

struct Outcome {
  Ending ending;
  Report report;    // when Installed
  std::string why;  // when FolderRefused or NewerRecord: one sentence naming the folder
};

// Checks and tidies the two directories into SystemDir and InstallDir, confirms them, creates
// the installation directory, copies the system files, starts the archive, places the
// shortcuts when the rule says so, and registers the product when the run names setup's own
// file.
Outcome Install(InstallState& state, const std::string& systemDir, const std::string& installDir,
                const RunInfo& run, Prompts& prompts);

}  // namespace MODULE11
