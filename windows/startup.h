#pragma once
// What setup.exe does with its command line: without switches it opens the backdrop and runs
// until the quit; with them it may write a log, show its usage, or install unattended.
#include <string>

namespace windows {

// The whole command line, the program's name first; the process exit code.
int Main(const std::string& commandLine);

}  // namespace windows
