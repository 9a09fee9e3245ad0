#include "startup/startup.h"

#include "install/exitcodes.h"
#include "install/log.h"
#include "install/messages.h"
#include "mediaformat/media_names.h"
#include "platform/cmdwords.h"
#include "platform/files.h"
#include "platform/lock.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "platform/winnames.h"
#include "startup/cmdline.h"
#include "startup/unattended.h"
#include "uninstall/registration.h"
#include "uninstall/uninstall.h"
#include "windows/forms.h"
#include "windows/product_lock.h"
#include "windows/session.h"
#include "windows/setup.h"
#include "windows/uninstall_prompts.h"

namespace startup {

namespace {

namespace log = MODULE11::log;
namespace messages = MODULE11::messages;
using MODULE11::ExitCode;

constexpr const char* kVersion = "2.0.0.0";

// The head of every log: what ran, where, on what.
void LogStart(const std::string& commandLine) {
  log::Line("setup " + std::string(kVersion));
  log::Line("command line: " + commandLine);
  log::Line("system: " + process::SystemDescription());
  log::Line("current folder: " + files::CurrentFolder());
}

const char* BoxAnswerName(ui::Answer a) {
  return a == ui::Answer::Yes ? "Yes" : a == ui::Answer::No ? "No" : "OK";
}

// The folder of a file's path, its trailing backslash kept.
std::string FolderOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool NamedUninstaller(const std::string& program) {
  return winnames::Folded(program.substr(program.find_last_of("\\/") + 1)) ==
         uninstall::kUninstallerName;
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
  lock::MachineLock held(windows::ProductLockName(uninstall::ReadProductInfo(state.TitleLine).key));
  if (!windows::WaitForProduct(held, state.TitleLine, true, lockWait)) return kExitCannotStart;
  const std::string installDir = switches.installDir.value_or(state.DefaultInstallDir);
  const std::string systemDir = switches.systemDir.value_or(messages::kDefaultSystemDir);
  // Shortcuts point into the default directory: placed when the form would place them.
  state.InstallDirEdited = InstallDirEditedFor(
      state.DefaultInstallDir, switches.installDir ? &*switches.installDir : nullptr);

  UnattendedPrompts prompts(switches.overwrite);
  const Outcome outcome = Install(state, systemDir, installDir, run, prompts);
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
    case Ending::FolderRefused:
      log::Line(std::string(messages::kBadDirCaption) + " " + outcome.why);
      return kExitDirectoriesRefused;
    case Ending::NewerRecord:
      log::Line(outcome.why);
      return kExitCannotStart;
    case Ending::Installed:
      break;
  }
  return ExitCodeOf(outcome.report);
}

}  // namespace

int Main(const std::string& commandLine, const std::string& program, std::uint32_t silentLockWait) {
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
  auto finish = [silent](ExitCode code) {
    log::Line("exit code " + std::to_string(code));
    windows::CloseLog(silent);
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
    return finish(kExitInstalled);
  }
  if (!switches.error.empty()) {
    log::Line(switches.error);
    if (!silent) ui::MsgBox(switches.error + "\r\r" + UsageText());
    return finish(kExitCannotStart);
  }
  if (switches.uninstall || NamedUninstaller(program)) {
    windows::UninstallBoxes ask(silent);
    const std::string key = uninstall::RecordedKey(FolderOf(program));
    lock::MachineLock held(windows::ProductLockName(key));
    if (!key.empty() && !windows::WaitForProduct(held, key, silent, silentLockWait))
      return finish(kExitCannotStart);
    return finish(Uninstall(FolderOf(program), program, ask));
  }
  for (const std::string& word : switches.ignored) log::Line(word + " (ignored)");
  // The media is the folder that holds setup.exe, wherever it was started from.
  if (const std::string media = FolderOf(program); !media.empty()) {
    if (files::SetCurrentFolder(media) != err::kOk) log::Line("could not enter " + media);
  }
  log::Line("media folder: " + files::CurrentFolder());
  // setup's own file becomes the uninstaller, and the switches go into the record.
  uninstall::ProductRegistration registration(program, cmdwords::WithoutProgram(commandLine));
  RunInfo run{ArchiveRun::Detached, program.empty() ? nullptr : &registration};
  if (silent) {
    run.archive = switches.mode == Mode::VerySilent ? ArchiveRun::WaitHidden : ArchiveRun::Wait;
    return finish(InstallUnattended(switches, run, silentLockWait));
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
