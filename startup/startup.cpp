#include "startup/startup.h"

#include "install/exitcodes.h"
#include "install/log.h"
#include "install/messages.h"
#include "install/paths.h"
#include "install/product_lock.h"
#include "install/run.h"
#include "install/setupinf.h"
#include "install/shortcut_rule.h"
#include "mediaformat/media_names.h"
#include "platform/cmdwords.h"
#include "platform/files.h"
#include "platform/lock.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "platform/winnames.h"
#include "product_version.h"
#include "startup/cmdline.h"
#include "startup/unattended.h"
#include "uninstall/registration.h"
#include "uninstall/uninstall.h"
#include "windows/session.h"
#include "windows/setup.h"
#include "windows/uninstall_prompts.h"

namespace startup {

namespace {

namespace log = MODULE11::log;
namespace messages = MODULE11::messages;
using MODULE11::ExitCode;

using product::kVersion;

// The head of every log: what ran, where, on what.
void LogStart(const std::string& commandLine) {
  log::Line("setup " + std::string(kVersion));
  log::Line("command line: " + commandLine);
  log::Line("system: " + process::SystemDescription());
  log::Line("current folder: " + files::CurrentFolder());
}

const char* BoxAnswerName(ui::Answer a) {
  const char* const names[] = {"OK", "Yes", "No", "Retry", "Cancel"};
  return names[static_cast<int>(a)];
}

// The folder that holds a program's file, its trailing backslash kept; empty for a bare name.
std::string ProgramFolder(const std::string& program) {
  const std::size_t cut = program.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : program.substr(0, cut + 1);
}

bool NamedUninstaller(const std::string& program) {
  return winnames::Folded(program.substr(program.find_last_of("\\/") + 1)) ==
         medianames::kUninstallerName;
}

// Reads setup.inf, takes the agreement as accepted and installs as Install! does, waiting for
// the archive.
ExitCode InstallUnattended(const Switches& switches, const MODULE11::RunInfo& run,
                           std::uint32_t lockWait) {
  using namespace MODULE11;
  InstallState state;
  if (ReadSetupInf(state) != err::kOk) {
    log::Line("Could not open setup.inf!!!");
    return kExitCannotStart;
  }
  if (ProbeFile(medianames::kAgreement) == 0) {
    log::Line("License Agreement File: EULA.txt Not Found.");
    return kExitCannotStart;
  }
  log::Line("the agreement in eula.txt is taken as accepted");
  const std::string installDir = switches.installDir.value_or(state.DefaultInstallDir);
  const std::string systemDir = switches.systemDir.value_or(messages::kDefaultSystemDir);
  // Shortcuts point into the default directory: placed when the form would place them.
  state.InstallDirEdited = InstallDirEditedFor(
      state.DefaultInstallDir, switches.installDir ? &*switches.installDir : nullptr);

  UnattendedPrompts prompts(switches.overwrite);
  const RunResult result = RunInstall(state, systemDir, installDir, run, prompts, lockWait);
  if (const std::string line = result.LogLine(); !line.empty()) log::Line(line);
  return result.code;
}

// Removes the product recorded beside `program`, holding the product's lock.
ExitCode UninstallHeld(const std::string& program, bool silent, std::uint32_t lockWait) {
  using namespace MODULE11;
  windows::UninstallBoxes ask(silent);
  const std::string folder = ProgramFolder(program);
  const std::string key = uninstall::RecordedKey(folder);
  lock::MachineLock held(ProductLockName(key));
  if (!key.empty()) {
    const LockTaken taken = TakeProductLock(
        held, key, lockWait, [&ask](const std::string& text) { return ask.RetryWhenBusy(text); });
    if (taken == LockTaken::Busy) return kExitSetupRunning;
    if (taken == LockTaken::Unavailable) {
      if (!silent) ui::MsgBox(LockUnavailableText(key));
      return kExitCannotStart;
    }
  }
  return uninstall::Uninstall(folder, program, ask);
}

}  // namespace

int Main(const std::string& commandLine, const std::string& program, std::uint32_t lockWait) {
  using namespace MODULE11;
  const Switches switches = ParseSwitches(commandLine);
  const bool silent = switches.mode != Mode::Interactive;
  if (switches.log) {
    std::string path = switches.logFile;
    const err::Code code = path.empty() ? log::OpenDefault(path) : log::Open(path);
    if (code != err::kOk) {
      if (!silent) ui::MsgBox("Could not create the log file " + path + ".");
      return kExitCannotStart;
    }
  }
  LogStart(commandLine);
  // The exit code stays what the run made it; a log that lost lines says so last.
  auto finish = [silent](ExitCode code) {
    if (const std::string lost = log::Finish(code); !lost.empty()) {
      if (silent) {
        process::WriteStandardError(lost + "\n");
      } else {
        ui::MsgBox(lost);
      }
    }
    return code;
  };
  if (switches.help) {
    if (!silent) {
      ui::MsgBox(UsageText());
    } else if (log::IsOpen()) {
      log::Line(messages::OneLine(UsageText()));
    } else {
      std::string text = UsageText();
      for (char& c : text) c = c == '\r' ? '\n' : c;
      process::WriteStandardOutput(text + "\n");
    }
    return finish(kExitSuccess);
  }
  if (!switches.error.empty()) {  // only silent runs stop at a word
    log::Line(switches.error);
    return finish(kExitCannotStart);
  }
  if (switches.uninstall || NamedUninstaller(program)) {
    return finish(UninstallHeld(program, silent, lockWait));
  }
  for (const std::string& word : switches.ignored) log::Line(word + " (ignored)");
  // The media is the folder that holds setup.exe, wherever it was started from.
  if (const std::string media = ProgramFolder(program); !media.empty()) {
    if (files::SetCurrentFolder(media) != err::kOk) log::Line("could not enter " + media);
  }
  log::Line("media folder: " + files::CurrentFolder());
  // setup's own file becomes the uninstaller, and the switches go into the record.
  uninstall::ProductRegistration registration(program, cmdwords::WithoutProgram(commandLine));
  RunInfo run{ArchiveRun::Detached, program.empty() ? nullptr : &registration};
  if (silent) {
    run.archive = switches.mode == Mode::VerySilent ? ArchiveRun::WaitHidden : ArchiveRun::Wait;
    return finish(InstallUnattended(switches, run, lockWait));
  }

  if (log::IsOpen()) {
    ui::ObserveMsgBoxes([](const std::string& prompt, const std::string& caption, ui::Answer a) {
      log::Line("box \"" + caption + "\": " + messages::OneLine(prompt) + " -> " +
                BoxAnswerName(a));
    });
  }
  windows::Session session{{}, run, switches.systemDir, switches.installDir};
  windows::OpenBackdrop(session);
  ui::Run();
  // Every install ends by quitting with its own code: the windows were closed instead.
  return finish(kExitCancelled);
}

}  // namespace startup
