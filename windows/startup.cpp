#include "windows/startup.h"

#include "install/cmdline.h"
#include "install/log.h"
#include "install/messages.h"
#include "install/unattended.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/ui.h"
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

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == MODULE11::messages::kLineBreak) c = '|';
  return text;
}

const char* AnswerName(ui::Answer a) {
  return a == ui::Answer::Yes ? "Yes" : a == ui::Answer::No ? "No" : "OK";
}

}  // namespace

int Main(const std::string& commandLine) {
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
  if (silent) return finish(InstallUnattended(switches));

  if (log::IsOpen()) {
    ui::ObserveMsgBoxes([](const std::string& prompt, const std::string& caption, ui::Answer a) {
      log::Line("box \"" + caption + "\": " + OneLine(prompt) + " -> " + AnswerName(a));
    });
  }
  OpenSetup();
  ui::Run();
  // Every install ends by quitting with its own code: the windows were closed instead.
  return finish(kExitCancelled);
}

}  // namespace windows
