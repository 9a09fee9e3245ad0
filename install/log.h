#pragma once
// The install log: UTF-8, one line per event, each starting with the local time to the
// millisecond. Lines go nowhere until a log is opened. It holds paths, names and answers,
// never anything secret.
#include <string>

#include "platform/errors.h"

namespace MODULE11::log {

// Creates the log file (replacing one of that name).
[[nodiscard]] err::Code Open(const std::string& path);
// Creates "Setup Log YYYY-MM-DD #NNN.txt" in the temporary folder with the first free number.
[[nodiscard]] err::Code OpenDefault(std::string& path);
bool IsOpen();
void Line(const std::string& text);
void Close();

}  // namespace MODULE11::log
