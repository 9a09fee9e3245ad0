// Install!: the steps from the two typed directories to the final report.
#include "install/log.h"
#include "install/messages.h"
#include "install/module11.h"
#include "install/registration.h"
#include "platform/files.h"

namespace MODULE11 {

namespace {

// One level only; a missing parent is a bad directory (kPathNotFound). The directory
// existing already (or being refused) is fine, and so is any failure that says nothing about
// the path: the archive creates what it needs.
err::Code CreateInstallDir() {
  // InstallDir came from AddSlash: no blanks and one trailing backslash to drop.
  return files::CreateDir(State.InstallDir.substr(0, State.InstallDir.size() - 1));
}

}  // namespace

Outcome Install(const std::string& systemDir, const std::string& installDir, Prompts& prompts,
                ArchiveRun archive) {
  State.SystemDir = systemDir;
  State.InstallDir = installDir;
  // AddSlash fails on a text of blanks only, which counts as empty.
  std::string tidySystemDir, tidyInstallDir;
  if (AddSlash(State.SystemDir, tidySystemDir) != err::kOk) return {Ending::SystemDirMissing, {}};
  if (AddSlash(State.InstallDir, tidyInstallDir) != err::kOk)
    return {Ending::InstallDirMissing, {}};
  log::Line("system directory \"" + systemDir + "\", as used \"" + tidySystemDir + "\"");
  log::Line("installation directory \"" + installDir + "\", as used \"" + tidyInstallDir + "\"");
  State.SystemDir = tidySystemDir;
  State.InstallDir = tidyInstallDir;

  if (!prompts.ConfirmDirectories(messages::Confirmation(State.SystemDir, State.InstallDir)))
    return {Ending::NotConfirmed, {}};
  const err::Code created = CreateInstallDir();
  if (created == err::kPathNotFound) return {Ending::BadDirectory, {}};

  Outcome outcome{Ending::Installed, {}};
  Report& report = outcome.report;
  CopySystemFiles(prompts, report);
  prompts.ArchiveNotice(messages::ArchiveNotice());
  RunArchive(archive, report);
  if (State.InstallDirEdited == 0) PlaceShortcuts(prompts, report);
  Register(created == err::kOk, report);
  prompts.FinalReport(report);
  return outcome;
}

}  // namespace MODULE11
