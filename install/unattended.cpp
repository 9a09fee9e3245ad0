/*
 * Runs the install with nobody at the screen. UnattendedPrompts answers each question Install asks
 * from the switches and logs what a box would have shown. InstallUnattended reads setup.inf,
 * checks that the agreement file is there, picks the directories and turns Install's ending into
 * an exit code. The edit flag in the shared State is set before Install runs, so the shortcut rule
 * sees whether the chosen directory is the default one.
 */
#include "install/unattended.h"

#include "install/log.h"
#include "install/media_names.h"
#include "install/messages.h"
#include "install/module11.h"
#include "platform/winnames.h"

namespace MODULE11 {

namespace {

// The same folder once blanks and the trailing backslash are tidied, in any case.
bool SameFolder(const std::string& a, const std::string& b) {
  std::string x, y;
  // A path AddSlash cannot tidy counts as a different folder, which marks the install directory as
  // edited and so keeps the shortcuts out.
  if (AddSlash(a, x) != err::kOk || AddSlash(b, y) != err::kOk) return false;
  return winnames::Folded(x) == winnames::Folded(y);
}

}  // namespace

bool UnattendedPrompts::ConfirmDirectories(const std::string& prompt) {
  // This always answers Yes, so Install does not end in NotConfirmed here.
  log::Line("confirmation taken as Yes: " + messages::OneLine(prompt));
  return true;
}

Overwrite UnattendedPrompts::AskOverwrite(const std::string&, const std::string&,
                                          const std::string&) {
  // The answer depends only on the switch, never on the message or file names passed in.
  return overwrite_ ? Overwrite::YesToAll : Overwrite::No;
}

void UnattendedPrompts::ArchiveNotice(const std::string& prompt) {
  log::Line("notice: " + messages::OneLine(prompt));
}

void UnattendedPrompts::FinalReport(const Report& report) {
  log::Line("report: " + messages::OneLine(messages::FinalReport(report)));
}

std::string UnattendedPrompts::Answerer() const {
  return overwrite_ ? "the /OVERWRITE switch" : "a silent install, which keeps present files";
}

ExitCode InstallUnattended(const Switches& switches) {
  if (ReadSetupInf() != err::kOk) {
    log::Line("Could not open setup.inf!!!");
    return kExitCannotStart;
  }
  if (ProbeFile(medianames::kAgreement) == 0) {
    log::Line("License Agreement File: EULA.txt Not Found.");
    return kExitCannotStart;
  }
  log::Line("the agreement in eula.txt is taken as accepted");
  const std::string installDir = switches.installDir.value_or(State.DefaultInstallDir);
  const std::string systemDir = switches.systemDir.value_or(messages::kDefaultSystemDir);
  // Shortcuts point into the default directory, so they are placed only for it.
  State.InstallDirEdited = SameFolder(installDir, State.DefaultInstallDir) ? 0 : 1;

  UnattendedPrompts prompts(switches.overwrite);
  // Both modes wait for the archive; only the very silent mode hides its window.
  const ArchiveRun archive =
      switches.mode == Mode::VerySilent ? ArchiveRun::WaitHidden : ArchiveRun::Wait;
  const Outcome outcome = Install(systemDir, installDir, prompts, archive);
  // Each directory ending gets the same refusal exit code, with its own log line. Only an
  // installed run takes its code from the report.
  switch (outcome.ending) {
    case Ending::SystemDirMissing:
      log::Line(messages::kFillSystemDir);
      return kExitDirectoriesRefused;
    case Ending::InstallDirMissing:
      log::Line(messages::kFillDest);
      return kExitDirectoriesRefused;
    case Ending::NotConfirmed:  // the switches always confirm
    case Ending::BadDirectory:
      log::Line(std::string(messages::kBadDirCaption) + " " +
                messages::OneLine(messages::BadDirectory()));
      return kExitDirectoriesRefused;
    case Ending::Installed:
      break;
  }
  return ExitCodeOf(outcome.report);
}

}  // namespace MODULE11
