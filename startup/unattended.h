#pragma once
// The install's questions answered with nobody at the screen: the switches answer, and the
// log gets what a box would have shown.
#include "install/prompts.h"

namespace startup {

class UnattendedPrompts : public MODULE11::Prompts {
 public:
  explicit UnattendedPrompts(bool overwrite) : overwrite_(overwrite) {}
  bool ConfirmDirectories(const std::string& prompt) override;
  MODULE11::Overwrite AskOverwrite(const std::string& message) override;
  void ArchiveNotice(const std::string& prompt) override;
  void FinalReport(const MODULE11::Report& report) override;
  bool RetryWhenBusy(const std::string&) override { return false; }
  std::string Answerer() const override;
  bool ReplacesByVersion() const override { return true; }

 private:
  bool overwrite_;
};

}  // namespace startup
