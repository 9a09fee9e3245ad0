#pragma once
// The install's questions asked of the person at the screen: message boxes and the
// file-exists prompt.
#include "install/prompts.h"

namespace windows {

class WindowPrompts : public MODULE11::Prompts {
 public:
  bool ConfirmDirectories(const std::string& prompt) override;
  MODULE11::Overwrite AskOverwrite(const std::string& message) override;
  void ArchiveNotice(const std::string& prompt) override;
  void FinalReport(const MODULE11::Report& report) override;
  std::string Answerer() const override { return "the person at the screen"; }
};

}  // namespace windows
