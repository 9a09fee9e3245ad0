#pragma once
// The install log: UTF-8, one line per event, each starting with the local time to the
// millisecond. Lines go nowhere until a log is opened. It holds paths, names and answers,
// never anything secret.
#include <string>

#include "platform/errors.h"

namespace files {
class OutFile;
}

namespace MODULE11::log {

// Creates the log file (emptying one of that name, never through a link).
[[nodiscard]] err::Code Open(const std::string& path);
// Creates "Setup Log YYYY-MM-DD #NNN.txt" in the temporary folder, new, with the first number
// whose name can be created: in a folder others share, a name may be taken by anything.
// On failure `path` is the first name tried.
[[nodiscard]] err::Code OpenDefault(std::string& path);
bool IsOpen();
// The path of the log opened last.
const std::string& Path();
// A line that cannot be written is lost, never the install: the log only watches.
void Line(const std::string& text);
// Closes the log; false when a line or the close failed since it was opened.
bool Close();
// The run's last line, "exit code N", then Close: empty, or the sentence that says the log
// lost lines, for the caller to show as the run's last words.
std::string Finish(int exitCode);

// Tests give the log a file of their own; null gives it back its own.
void UseFile(files::OutFile* file);

}  // namespace MODULE11::log
