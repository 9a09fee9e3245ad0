#pragma once
// What the install steps ask and tell while they run. The caller hands in the answers: the
// windows ask the person at the screen, tests answer from a script.
#include <string>

#include "install/report.h"

namespace MODULE11 {

// The answer to "Do you wish to overwrite it?".
enum class Overwrite { Yes, YesToAll, No };

class Prompts {
 public:
  virtual ~Prompts() = default;
  // The confirmation of the two directories; true to go on.
  virtual bool ConfirmDirectories(const std::string& prompt) = 0;
  // A target is present already; `message` names the file as the person should see it.
  virtual Overwrite AskOverwrite(const std::string& message) = 0;
  // Said once before the archive starts.
  virtual void ArchiveNotice(const std::string& prompt) = 0;
  // The last word of an install that ran all its steps.
  virtual void FinalReport(const Report& report) = 0;
  // Another setup of the product holds its lock (`text` says so); true to try again once
  // the person says it has finished.
  virtual bool RetryWhenBusy(const std::string& text) = 0;
  // Who gives the answers, for the log.
  virtual std::string Answerer() const = 0;
  // True when nobody is asked: a present file with a version is then kept when it is later
  // than setup's copy and replaced when it is earlier, and only the rest are asked about.
  virtual bool ReplacesByVersion() const { return false; }
};

}  // namespace MODULE11
