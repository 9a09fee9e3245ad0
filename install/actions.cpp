#include "install/actions.h"

#include "install/file_version.h"
#include "install/log.h"
#include "install/messages.h"
#include "install/paths.h"
#include "install/run_info.h"
#include "install/state.h"
#include "mediaformat/media_names.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/winnames.h"
#include "zipfile/exit_codes.h"

namespace MODULE11 {

namespace {

using medianames::kArchiveProgram;
using medianames::kClassicDesktop;
using medianames::kShortcuts;

constexpr const char* kArchiveBefore = "zip ";
constexpr const char* kArchiveAfter = " -directories -overwrite";
// A run waited for has nobody to press OK: the archive shows no box and ends on a failure.
constexpr const char* kArchiveQuiet = " -quiet";

void RecordFailedCopy(const std::string& source, const std::string& target, Report& report,
                      err::Code code = err::kBadFileName) {
  const char* why = code == err::kReadOnly    ? " (read-only)"
                    : code == err::kFileInUse ? " (in use)"
                                              : "";
  report.failedSteps.push_back("Could not copy " + source + " to " + target + why + ".");
  log::Line("  failed (code " + std::to_string(code) + ")" + why);
}

// `present`: the target was there before, so a copy replaces it.
void Copy(const std::string& source, const std::string& target, bool present, Report& report) {
  err::Effect effect = err::Effect::Now;
  const err::Code code = files::CopyFile(source, target, &effect);
  if (code != err::kOk) return RecordFailedCopy(source, target, report, code);
  report.placed.push_back({source, target, present});
  if (effect == err::Effect::Now) {
    log::Line(present ? "  replaced" : "  copied");
  } else {
    report.atRestart.push_back(target);
    log::Line("  in use: scheduled to be replaced when Windows restarts");
  }
}

const char* OverwriteName(Overwrite answer) {
  return answer == Overwrite::Yes ? "Yes" : answer == Overwrite::YesToAll ? "Yes to All" : "No";
}

// Nobody to ask: where both copies carry a version, the later one stays. True when that
// settled the file.
bool ReplacedByVersion(const std::string& source, const std::string& target, Report& report) {
  const std::optional<FileVersion> setups = FileVersionOf(source);
  const std::optional<FileVersion> present = FileVersionOf(target);
  switch (CompareVersions(setups, present)) {
    case VersionOrder::PresentNewer:
      log::Line("  present, version " + present->Text() + ", newer than setup's " + setups->Text() +
                ": kept");
      report.keptNewer.push_back(messages::KeptNewer(target, present->Text(), setups->Text()));
      return true;
    case VersionOrder::PresentOlder:
      log::Line("  present, version " + present->Text() + ", older than setup's " + setups->Text() +
                ": replaced by version");
      Copy(source, target, true, report);
      return true;
    case VersionOrder::Undecided:
      break;
  }
  return false;
}

}  // namespace

// Policy: ignore and continue. Nothing is shown mid-way; a failed copy is only noted for
// the final report, and the person's No is no failure.
void CopyWithPrompt(InstallState& state, const std::string& source, const std::string& target,
                    Prompts& prompts, Report& report) {
  log::Line("file " + source + " -> " + target);
  if (ProbeFile(target) == 0) {
    // One that cannot be read is there all the same, and so not setup's to remove later.
    const bool present = files::Examine(target).exists;
    log::Line(present ? "  present, not readable" : "  not present");
    Copy(source, target, present, report);
    return;
  }
  if (prompts.ReplacesByVersion() && ReplacedByVersion(source, target, report)) return;
  if (state.AnswerYesToAll == 1) {
    log::Line("  present; Yes to All given before");
    Copy(source, target, true, report);
    return;
  }
  const Overwrite answer = prompts.AskOverwrite(messages::FileExists(source));
  log::Line("  present; answer " + std::string(OverwriteName(answer)) + ", given by " +
            prompts.Answerer());
  if (answer == Overwrite::YesToAll) state.AnswerYesToAll = 1;
  if (answer == Overwrite::No)
    log::Line("  kept");
  else
    Copy(source, target, true, report);
}

void CopySystemFiles(InstallState& state, Prompts& prompts, Report& report) {
  const int last = state.LastFile;
  for (int i = 0; i <= last; ++i) {
    const std::string& name = state.FileList[i];
    if (name.empty()) continue;
    // The name is read from the media folder and joined to the system directory, so it
    // must not reach outside either.
    if (!winnames::IsPlainName(name)) {
      log::Line("file " + name + ": not a plain file name");
      RecordFailedCopy(name, state.SystemDir + name, report);
      continue;
    }
    CopyWithPrompt(state, name, state.SystemDir + name, prompts, report);
  }
}

namespace {

// The all-users desktop with its trailing backslash; empty when there is none.
std::string AllUsersDesktopFolder() {
  std::string desktop = files::AllUsersDesktop();
  if (!desktop.empty() && desktop.back() != '\\') desktop += '\\';
  return desktop;
}

}  // namespace

std::string DesktopFolder() {
  if (files::Examine(kClassicDesktop).folder) return kClassicDesktop;
  const std::string desktop = AllUsersDesktopFolder();
  return desktop.empty() ? kClassicDesktop : desktop;  // its copies then fail and are reported
}

bool IsShortcutPath(const std::string& path) {
  const std::string folded = winnames::Folded(path);
  for (const std::string& desktop : {std::string(kClassicDesktop), AllUsersDesktopFolder()})
    for (const medianames::Shortcut& s : kShortcuts)
      if (!desktop.empty() && folded == winnames::Folded(desktop + s.name)) return true;
  return false;
}

void PlaceShortcuts(InstallState& state, Prompts& prompts, Report& report) {
  const std::string desktop = DesktopFolder();
  log::Line("shortcuts go to " + desktop);
  const std::size_t before = report.placed.size();
  for (const medianames::Shortcut& s : kShortcuts)
    CopyWithPrompt(state, s.source, desktop + s.name, prompts, report);
  for (std::size_t i = before; i < report.placed.size(); ++i) report.placed[i].shortcut = true;
}

std::string ArchiveCommandLine(const std::string& installDir) {
  return kArchiveBefore + installDir + kArchiveAfter;
}

void RunArchive(const std::string& installDir, ArchiveRun how, Report& report) {
  const std::string commandLine =
      ArchiveCommandLine(installDir) + (how == ArchiveRun::Detached ? "" : kArchiveQuiet);
  log::Line("archive: " + commandLine);
  process::Started run;
  const err::Code code = how == ArchiveRun::Detached
                             ? process::StartFromCurrentDir(kArchiveProgram, commandLine, &run)
                             : process::RunFromCurrentDir(kArchiveProgram, commandLine,
                                                          how == ArchiveRun::WaitHidden, run);
  if (code != err::kOk) {
    log::Line("  could not start (code " + std::to_string(code) + ")");
    report.failedSteps.push_back("Could not start " + commandLine + ".");
    report.archiveFailed = true;
    return;
  }
  log::Line("  process " + std::to_string(run.pid) +
            (how == ArchiveRun::Detached ? ", not waited for" : ""));
  if (how == ArchiveRun::Detached) return;
  log::Line("  exit code " + std::to_string(run.exitCode) + ": " + vzip::ExitMeaning(run.exitCode));
  if (run.exitCode != 0) {
    report.failedSteps.push_back("The archive ended with exit code " +
                                 std::to_string(run.exitCode) + ".");
    report.archiveFailed = true;
  }
}

}  // namespace MODULE11
