/*
 * Builds the install's user-facing texts from fixed wording plus the caller's paths and report
 * entries. Lines inside one message are joined by kLineBreak, so a window shows them stacked and
 * OneLine can flatten them for the log.
 */
#include "install/messages.h"

namespace MODULE11::messages {

std::string Confirmation(const std::string& systemDir, const std::string& installDir) {
  return std::string("Is This Information Correct?") + kLineBreak +
         "Windows System Directory: " + systemDir + kLineBreak +
         "Installation Directory: " + installDir;
}

std::string BadDirectory() {
  return std::string("The installation directory structure is not correct!") + kLineBreak +
         "It probably contains invalid characters.";
}

std::string ArchiveNotice() {
  return std::string("Setup will now run the self extracting archive...") + kLineBreak +
         "Do not close it's window until it is finished!";
}

std::string FileExists(const std::string& source) {
  return "The file " + source +
         " already exists on your system.  It may be an outdated version.  You may choose not "
         "to re-install the file.  If you do not re-install, and the software produces strange "
         "errors, run setup again and choose to overwrite this file.";
}

std::string OneLine(std::string text) {
  // Every break becomes '|', so a message of lines A and B logs as A|B.
  for (char& c : text)
    if (c == kLineBreak) c = '|';
  return text;
}

std::string FinalReport(const Report& report) {
  // The heading depends only on failedSteps, so a report with only restart targets or kept files
  // still opens with "Setup Complete!!!".
  std::string text =
      report.Complete() ? "Setup Complete!!!" : "Setup finished, but these steps failed:";
  // Failed steps come first, then restart targets, then kept files, each on a line of its own.
  for (const std::string& step : report.failedSteps) text += kLineBreak + step;
  for (const std::string& target : report.atRestart)
    text += kLineBreak + target + " will be replaced when Windows restarts.";
  for (const std::string& kept : report.keptNewer) text += kLineBreak + kept;
  return text;
}

std::string KeptNewer(const std::string& target, const std::string& presentVersion,
                      const std::string& setupsVersion) {
  return target + " was kept: its version " + presentVersion + " is newer than setup's " +
         setupsVersion + ".";
}

}  // namespace MODULE11::messages
