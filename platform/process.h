#pragma once
// Starting another program without waiting for it.
#include <string>

#include "platform/errors.h"

namespace process {

// Starts `program`, found in the current directory only (on Windows with ".exe" added),
// with `commandLine` as its command line (program name first, words separated by blanks),
// in a normal window with the focus. Returns at once; keeps no handle. 0 or a failure code.
[[nodiscard]] err::Code StartFromCurrentDir(const std::string& program,
                                            const std::string& commandLine);

}  // namespace process
