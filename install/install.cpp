// Install!: the steps from the two typed directories to the final report.
#include "install/install.h"

#include "install/actions.h"
#include "install/folder.h"
#include "install/log.h"
#include "install/messages.h"
#include "install/paths.h"
#include "install/run_info.h"
#include "install/shortcut_rule.h"
#include "install/state.h"
#include "platform/files.h"

namespace MODULE11 {

Outcome Install(InstallState& state, const std::string& systemDir, const std::string& installDir,
                const RunInfo& run, Prompts& prompts) {
  // AddSlash fails on a text of blanks only, which counts as empty.
  if (AddSlash(systemDir, state.SystemDir) != err::kOk) return {Ending::SystemDirMissing, {}, {}};
  if (AddSlash(installDir, state.InstallDir) != err::kOk)
    return {Ending::InstallDirMissing, {}, {}};
  log::Line("system directory \"" + systemDir + "\", as used \"" + state.SystemDir + "\"");
  log::Line("installation directory \"" + installDir + "\", as used \"" + state.InstallDir + "\"");

  if (std::string why = RefusedForm(state.InstallDir); !why.empty())
    return {Ending::FolderRefused, {}, why};

  if (!prompts.ConfirmDirectories(messages::Confirmation(state.SystemDir, state.InstallDir)))
    return {Ending::NotConfirmed, {}, {}};
  if (Outcome refusal{Ending::FolderRefused, {}, {}};
      run.registration && run.registration->Refuses(state, refusal))
    return refusal;
  std::string refused;
  const err::Code created = CreateInstallDir(state.InstallDir, refused);
  if (created == err::kPathNotFound) return {Ending::BadDirectory, {}, {}};
  if (!refused.empty()) return {Ending::FolderRefused, {}, refused};

  Outcome outcome{Ending::Installed, {}, {}};
  Report& report = outcome.report;
  CopySystemFiles(state, prompts, report);
  prompts.ArchiveNotice(messages::ArchiveNotice());
  RunArchive(state.InstallDir, run.archive, report);
  if (PlacesShortcuts(state)) PlaceShortcuts(state, prompts, report);
  if (run.registration) run.registration->Register(state, created == err::kOk, report);
  prompts.FinalReport(report);
  return outcome;
}

}  // namespace MODULE11
