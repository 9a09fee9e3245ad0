// Install!: the steps from the two typed directories to the final report.
#include "install/install.h"

#include <tuple>

#include "install/actions.h"
#include "install/folder.h"
#include "install/full_path.h"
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
  // What Windows will make of the typed text is what is checked, confirmed and recorded.
  const FinalFolder sys = FinalForm(state.SystemDir), dest = FinalForm(state.InstallDir);
  if (sys.form == FinalFolder::Form::Full) state.SystemDir = sys.folder;
  if (dest.form == FinalFolder::Form::Full) state.InstallDir = dest.folder;
  log::Line("system directory \"" + systemDir + "\", as used \"" + state.SystemDir + "\"");
  log::Line("installation directory \"" + installDir + "\", as used \"" + state.InstallDir + "\"");

  if (std::string why = RefusedForm(state.InstallDir, dest.form, false); !why.empty())
    return {Ending::FolderRefused, {}, why};
  if (std::string why = RefusedForm(state.SystemDir, sys.form, true); !why.empty())
    return {Ending::FolderRefused, {}, why};

  if (!prompts.ConfirmDirectories(messages::Confirmation(state.SystemDir, state.InstallDir)))
    return {Ending::NotConfirmed, {}, {}};
  if (Outcome refusal{Ending::FolderRefused, {}, {}};
      run.registration && run.registration->Refuses(state, refusal))
    return refusal;
  if (dest.form != FinalFolder::Form::Full) return {Ending::BadDirectory, {}, {}};
  // Both stay held, so neither can be moved or deleted, until the install ends.
  files::HeldFolder heldSystemDir, heldInstallDir;
  bool systemDirThere = false;
  if (std::string why = RefusedSystemDir(state.SystemDir, heldSystemDir, systemDirThere);
      !why.empty())
    return {Ending::FolderRefused, {}, why};
  std::string refused;
  const err::Code created = CreateInstallDir(state.InstallDir, heldInstallDir, refused);
  if (created == err::kPathNotFound) return {Ending::BadDirectory, {}, {}};
  if (!refused.empty()) return {Ending::FolderRefused, {}, refused};
  // The record and every step name the folders as Windows names them.
  for (auto [dir, held, there] : {std::tuple{&state.SystemDir, &heldSystemDir, systemDirThere},
                                  std::tuple{&state.InstallDir, &heldInstallDir, true}}) {
    if (std::string real = RenamedByWindows(*dir, *held); there && !real.empty()) {
      log::Line("\"" + *dir + "\" is \"" + real + "\"");
      *dir = real;
    }
  }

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
