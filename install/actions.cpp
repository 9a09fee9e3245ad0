#include "install/messages.h"
#include "install/module11.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/winnames.h"

namespace MODULE11 {

namespace {

struct Shortcut {
  const char* source;
  const char* name;  // on the desktop
};
constexpr Shortcut kShortcuts[] = {
    {"vellma~1.lnk", "Vellmar2.lnk"},
    {"vellma~2.lnk", "Dorvel2.lnk"},
};
constexpr const char* kClassicDesktop = "c:\\windows\\desktop\\";

constexpr const char* kArchiveProgram = "zip";
constexpr const char* kArchiveBefore = "zip ";
constexpr const char* kArchiveAfter = " -directories -overwrite";

void RecordFailedCopy(const std::string& source, const std::string& target, Report& report,
                      err::Code code = err::kPathFileAccess) {
  const char* why = code == err::kReadOnly    ? " (read-only)"
                    : code == err::kFileInUse ? " (in use)"
                                              : "";
  report.failedSteps.push_back("Could not copy " + source + " to " + target + why + ".");
}

void Copy(const std::string& source, const std::string& target, Report& report) {
  const err::Code code = files::CopyFile(source, target);
  if (code == err::kReplacedAtRestart)
    report.atRestart.push_back(target);
  else if (code != err::kOk)
    RecordFailedCopy(source, target, report, code);
}

}  // namespace

// Policy: ignore and continue. Nothing is shown mid-way; a failed copy is only noted for
// the final report, and the person's No is no failure.
void CopyWithPrompt(const std::string& source, const std::string& target, Prompts& prompts,
                    Report& report) {
  if (ProbeFile(target) == 0) {
    Copy(source, target, report);
    return;
  }
  if (State.AnswerYesToAll == 1) {
    Copy(source, target, report);
    return;
  }
  State.AnswerYes = 0;
  State.ExistsMessage = messages::FileExists(source);
  const Overwrite answer = prompts.AskOverwrite(State.ExistsMessage, source, target);
  if (answer == Overwrite::YesToAll) State.AnswerYesToAll = 1;  // never cleared in this run
  State.AnswerYes = answer == Overwrite::No ? 0 : 1;
  if (State.AnswerYesToAll == 1 || State.AnswerYes == 1) Copy(source, target, report);
}

void CopySystemFiles(Prompts& prompts, Report& report) {
  const int last = State.LastFile;
  for (int i = 0; i <= last; ++i) {
    const std::string& name = State.FileList[i];
    if (name.empty()) continue;
    // The name is read from the media folder and joined to the system directory, so it
    // must not reach outside either.
    if (!winnames::IsPlainName(name)) {
      RecordFailedCopy(name, State.SystemDir + name, report);
      continue;
    }
    CopyWithPrompt(name, State.SystemDir + name, prompts, report);
  }
}

std::string DesktopFolder() {
  if (files::FolderExists(kClassicDesktop)) return kClassicDesktop;
  std::string desktop = files::AllUsersDesktop();
  if (desktop.empty()) return kClassicDesktop;  // its copies then fail and are reported
  if (desktop.back() != '\\') desktop += '\\';
  return desktop;
}

void PlaceShortcuts(Prompts& prompts, Report& report) {
  const std::string desktop = DesktopFolder();
  for (const Shortcut& s : kShortcuts) CopyWithPrompt(s.source, desktop + s.name, prompts, report);
}

std::string ArchiveCommandLine() {
  return kArchiveBefore + State.InstallDir + kArchiveAfter;
}

err::Code RunArchive() {
  return process::StartFromCurrentDir(kArchiveProgram, ArchiveCommandLine());
}

}  // namespace MODULE11
