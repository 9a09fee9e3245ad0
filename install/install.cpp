// Install!: the steps from the two typed directories to the final report.
#include "install/messages.h"
#include "install/module11.h"
#include "platform/files.h"

namespace MODULE11 {

namespace {

// One level only; a missing parent is a bad directory. The directory existing already (or
// being refused) is fine, and so is any failure that says nothing about the path: the
// archive creates what it needs.
bool CreateInstallDir() {
  // InstallDir came from AddSlash: no blanks and one trailing backslash to drop.
  const std::string dir = State.InstallDir.substr(0, State.InstallDir.size() - 1);
  return files::CreateDir(dir) != err::kPathNotFound;
}

}  // namespace

Ending Install(const std::string& systemDir, const std::string& installDir, Prompts& prompts) {
  State.SystemDir = systemDir;
  State.InstallDir = installDir;
  // AddSlash fails on a text of blanks only, which counts as empty.
  std::string tidySystemDir, tidyInstallDir;
  if (AddSlash(State.SystemDir, tidySystemDir) != err::kOk) return Ending::SystemDirMissing;
  if (AddSlash(State.InstallDir, tidyInstallDir) != err::kOk) return Ending::InstallDirMissing;
  State.SystemDir = tidySystemDir;
  State.InstallDir = tidyInstallDir;

  if (!prompts.ConfirmDirectories(messages::Confirmation(State.SystemDir, State.InstallDir)))
    return Ending::NotConfirmed;
  if (!CreateInstallDir()) return Ending::BadDirectory;

  Report report;
  CopySystemFiles(prompts, report);
  prompts.ArchiveNotice(messages::ArchiveNotice());
  if (RunArchive() != err::kOk)
    report.failedSteps.push_back("Could not start " + ArchiveCommandLine() + ".");
  if (State.InstallDirEdited == 0) PlaceShortcuts(prompts, report);
  prompts.FinalReport(report);
  return Ending::Installed;
}

}  // namespace MODULE11
