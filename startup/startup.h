#pragma once
// What setup.exe does with its command line: without switches it opens the backdrop and runs
// until the quit; with them it may write a log, show its usage, uninstall, or install
// unattended.
#include <string>

namespace startup {

// The whole command line, the program's name first, and the program's own file (copied as
// the uninstaller; it uninstalls when named so); the process exit code.
int Main(const std::string& commandLine, const std::string& program);

}  // namespace startup
