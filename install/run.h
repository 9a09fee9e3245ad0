#pragma once
// One Install! run, as the form's button and the unattended start both make it: the product
// lock, the install, and what its ending means to whoever started setup.
#include <cstdint>
#include <string>

#include "install/exitcodes.h"
#include "install/install.h"

namespace MODULE11 {

struct RunResult {
  enum class Kind { Ended, SetupRunning, LockUnavailable } kind = Kind::Ended;
  Ending ending = Ending::Installed;  // when Ended
  ExitCode code = kExitSuccess;
  std::string text;     // what to tell the person; empty: nothing (or the final report, given)
  std::string caption;  // the box's caption; empty: the program's title
  Report report;        // when Installed

  // The line a run without windows logs for it; empty when there is nothing to say.
  std::string LogLine() const;
};

// Takes the product's lock when the product is registered, waiting at most `lockWait`
// milliseconds for another setup (then asking `prompts` whether to retry),
// runs Install and turns its ending into its text, exit code and log line.
RunResult RunInstall(InstallState& state, const std::string& systemDir,
                     const std::string& installDir, const RunInfo& run, Prompts& prompts,
                     std::uint32_t lockWait);

}  // namespace MODULE11
