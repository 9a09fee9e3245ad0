#pragma once
// What setup.exe does with its command line: without switches it opens the backdrop and runs
// until the quit; with them it may write a log, show its usage, uninstall, or install
// unattended.
#include <cstdint>
#include <string>

namespace startup {

// How long a run waits for another setup of the same product before it says so: a silent
// one then ends with 1618, which deployment tools retry later.
inline constexpr std::uint32_t kLockWait = 3000;

// The whole command line, the program's name first, and the program's own file (copied as
// the uninstaller; it uninstalls when named so); the process exit code. `lockWait` in
// milliseconds.
int Main(const std::string& commandLine, const std::string& program,
         std::uint32_t lockWait = kLockWait);

}  // namespace startup
