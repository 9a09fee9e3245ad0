#pragma once
// The install with nobody at the screen: the switches answer every question, and the log
// gets what a box would have shown.
#include "install/cmdline.h"
#include "install/exitcodes.h"

namespace MODULE11 {

class UnattendedPrompts : public Prompts {
 public:
  explicit UnattendedPrompts(bool overwrite) : overwrite_(overwrite) {}
  bool ConfirmDirectories(const std::string& prompt) override;
  Overwrite AskOverwrite(const std::string& message, const std::string& source,
                         const std::string& target) override;
  void ArchiveNotice(const std::string& prompt) override;
  void FinalReport(const Report& report) override;
  std::string Answerer() const override;

 private:
  bool overwrite_;
};

// Reads setup.inf, takes the agreement as accepted and installs as Install! does, waiting for
// the archive. Returns the exit code.
ExitCode InstallUnattended(const Switches& switches);

}  // namespace MODULE11
