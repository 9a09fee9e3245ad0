#pragma once
// The uninstall's questions: boxes for a person, the log for a silent run.
#include "uninstall/uninstall.h"

namespace windows {

class UninstallBoxes : public uninstall::UninstallPrompts {
 public:
  explicit UninstallBoxes(bool silent) : silent_(silent) {}
  bool Confirm(const std::string& prompt) override;
  void Tell(const std::string& text) override;
  bool RetryWhenBusy(const std::string& text) override;

 private:
  bool silent_;
};

}  // namespace windows
