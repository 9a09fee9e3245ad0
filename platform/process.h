#pragma once
// Starting another program, and what the running program knows about itself.
#include <string>
#include <string_view>

#include "platform/errors.h"

namespace process {

// What became of a started program.
struct Started {
  unsigned long pid = 0;
  int exitCode = 0;  // once waited for
};

// Starts `program`, found in the current directory only (on Windows with ".exe" added),
// with `commandLine` as its command line (program name first, words separated by blanks),
// in a normal window with the focus. Returns at once; keeps no handle. 0 or a failure code.
[[nodiscard]] err::Code StartFromCurrentDir(const std::string& program,
                                            const std::string& commandLine,
                                            Started* started = nullptr);

// The same, then waits until it has ended and takes its exit code; `hidden` starts it with
// its windows hidden.
[[nodiscard]] err::Code RunFromCurrentDir(const std::string& program,
                                          const std::string& commandLine, bool hidden,
                                          Started& started);

// This program's whole command line, its own name first.
std::string CommandLine();
// The full path of this program's own file.
std::string ProgramPath();
// The operating system and its version, for a log.
std::string SystemDescription();
// Writes text to standard output, when the program has one (a window program has one only
// when its starter gave it one, a console or a file).
void WriteStandardOutput(std::string_view text);
// The same for standard error.
void WriteStandardError(std::string_view text);

}  // namespace process
