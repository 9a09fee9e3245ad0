#pragma once
// The install's questions asked of the person at the screen: message boxes and the
// file-exists prompt.
#include "install/prompts.h"

namespace windows {

inline constexpr const char* kBusyCaption = "Setup is running";
inline constexpr const char* kRetryAdvice =
    "Choose Retry once it has finished, or Cancel to leave everything as it is.";

// The box shown while another setup of the product holds its lock; true for Retry.
bool AskRetry(const std::string& text);

class WindowPrompts : public MODULE11::Prompts {
 public:
  bool ConfirmDirectories(const std::string& prompt) override;
  MODULE11::Overwrite AskOverwrite(const std::string& message) override;
  void ArchiveNotice(const std::string& prompt) override;
  void FinalReport(const MODULE11::Report& report) override;
  bool RetryWhenBusy(const std::string& text) override;
  std::string Answerer() const override { return "the person at the screen"; }
};

}  // namespace windows
