/*
 * Answers the install's questions with nobody at the screen. Directory confirmations are taken as
 * Yes and logged. A present file is replaced for all files only under the overwrite flag. Notices
 * and the final report go to the log, each flattened to one line.
 */
#include "startup/unattended.h"

#include "install/log.h"
#include "install/messages.h"

namespace startup {

namespace log = MODULE11::log;
namespace messages = MODULE11::messages;

bool UnattendedPrompts::ConfirmDirectories(const std::string& prompt) {
  log::Line("confirmation taken as Yes: " + messages::OneLine(prompt));
  return true;
}

MODULE11::Overwrite UnattendedPrompts::AskOverwrite(const std::string&) {
  return overwrite_ ? MODULE11::Overwrite::YesToAll : MODULE11::Overwrite::No;
}

void UnattendedPrompts::ArchiveNotice(const std::string& prompt) {
  log::Line("notice: " + messages::OneLine(prompt));
}

void UnattendedPrompts::FinalReport(const MODULE11::Report& report) {
  log::Line("report: " + messages::OneLine(messages::FinalReport(report)));
}

std::string UnattendedPrompts::Answerer() const {
  return overwrite_ ? "the /OVERWRITE switch" : "a silent install, which keeps present files";
}

}  // namespace startup
