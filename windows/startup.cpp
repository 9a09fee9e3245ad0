/*
 * Setup's entry point. Main parses the switches, opens the log when asked, and writes the log's
 * head. Help, a switch error, an uninstall (by switch or by the program's own name) or a silent
 * install each end at once, with the exit code logged by finish. Otherwise it records the program
 * and its switches for the run, logs every message box when a log is open, opens the first window
 * and runs the message loop. UninstallBoxes confirms on its own when silent, asks with boxes
 * otherwise, and also logs every report.
 */
#include "windows/startup.h"

#include "install/cmdline.h"
#include "install/log.h"
#include "install/messages.h"
#include "install/registration.h"
#include "install/unattended.h"
#include "install/uninstall.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "platform/winnames.h"
#include "windows/setup.h"

namespace windows {

namespace {

constexpr const char* kVersion = "2.0.0.0";

// The head of every log: what ran, where, on what.
void LogStart(const std::string& commandLine) {
  namespace log = MODULE11::log;
  log::Line("setup " + std::string(kVersion));
  log::Line("command line: " + commandLine);
  log::Line("system: " + process::SystemDescription());
  log::Line("media folder: " + files::CurrentFolder());
}

// The command line without the program's own name.
std::string SwitchesOf(const std::string& commandLine) {
  // Leading blanks are skipped, and a line of blanks only has no switches.
  std::size_t i = commandLine.find_first_not_of(' ');
  if (i == std::string::npos) return {};
  bool quoted = false;
  // The program's name ends at the first blank outside quotes: for `"a b.exe" /s` the quoted blank
  // is passed over and "/s" is returned.
  for (; i < commandLine.size(); ++i) {
    if (commandLine[i] == '"') quoted = !quoted;
    if (commandLine[i] == ' ' && !quoted) break;
  }
  const std::size_t rest = commandLine.find_first_not_of(' ', i);
  return rest == std::string::npos ? std::string() : commandLine.substr(rest);
}

const char* AnswerName(ui::Answer a) {
  // Any answer other than Yes or No is logged as OK.
  return a == ui::Answer::Yes ? "Yes" : a == ui::Answer::No ? "No" : "OK";
}

// Uninstall's questions: boxes for a person, the log for a silent run.
class UninstallBoxes : public MODULE11::UninstallPrompts {
 public:
  explicit UninstallBoxes(bool silent) : silent_(silent) {}
  bool Confirm(const std::string& prompt) override {
    // A silent run answers yes without asking.
    if (silent_) return true;
    return ui::MsgBox(prompt, ui::Buttons::YesNo, kUninstallCaption) == ui::Answer::Yes;
  }
  void Tell(const std::string& text) override {
    MODULE11::log::Line("report: " + MODULE11::messages::OneLine(text));
    if (!silent_) ui::MsgBox(text, ui::Buttons::OK, kUninstallCaption);
  }

 private:
  static constexpr const char* kUninstallCaption = "Uninstall";
  bool silent_;
};

// The folder of a file's path, its trailing backslash kept.
std::string FolderOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool NamedUninstaller(const std::string& program) {
  // With no separator, npos + 1 wraps to 0, so the whole name is compared; both sides are folded
  // before the comparison.
  return winnames::Folded(program.substr(program.find_last_of("\\/") + 1)) ==
         MODULE11::kUninstallerName;
}

}  // namespace

int Main(const std::string& commandLine, const std::string& program) {
  using namespace MODULE11;
  const Switches switches = ParseSwitches(commandLine);
  const bool silent = switches.mode != Mode::Interactive;
  if (switches.log) {
    std::string path = switches.logFile;
    const err::Code code = path.empty() ? log::OpenDefault(path) : log::Open(path);
    if (code != err::kOk) {
      if (!silent) ui::MsgBox("Could not create the log file " + path + ".");
      // Returns directly rather than through finish, since no log could be opened.
      return kExitCannotStart;
    }
  }
  LogStart(commandLine);
  // Every later exit goes through finish, which logs the code and closes the log before returning
  // the code.
  auto finish = [](ExitCode code) {
    log::Line("exit code " + std::to_string(code));
    log::Close();
    return code;
  };
  if (switches.help) {
    ui::MsgBox(UsageText());
    return finish(kExitInstalled);
  }
  if (!switches.error.empty()) {
    log::Line(switches.error);
    if (!silent) ui::MsgBox(switches.error + "\r\r" + UsageText());
    return finish(kExitCannotStart);
  }
  if (switches.uninstall || NamedUninstaller(program)) {
    UninstallBoxes ask(silent);
    return finish(Uninstall(FolderOf(program), program, ask));
  }
  Run().program = program;
  Run().switches = SwitchesOf(commandLine);
  // A silent install returns here and never opens a window.
  if (silent) return finish(InstallUnattended(switches));

  if (log::IsOpen()) {
    // Writes each box's caption, its text on one line, and the answer given.
    ui::ObserveMsgBoxes([](const std::string& prompt, const std::string& caption, ui::Answer a) {
      log::Line("box \"" + caption + "\": " + MODULE11::messages::OneLine(prompt) + " -> " +
                AnswerName(a));
    });
  }
  OpenSetup();
  ui::Run();
  // Every install ends by quitting with its own code: the windows were closed instead.
  return finish(kExitCancelled);
}

}  // namespace windows
