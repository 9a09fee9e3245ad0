#pragma once
// Removing what the install record lists, and nothing else.
#include <string>

#include "install/exitcodes.h"

namespace uninstall {

class UninstallPrompts {
 public:
  virtual ~UninstallPrompts() = default;
  // Yes/No before anything is removed; true to go on.
  virtual bool Confirm(const std::string& prompt) = 0;
  // The last word: what was removed and what was left, or why nothing was.
  virtual void Tell(const std::string& text) = 0;
  // Another setup of the product holds its lock (`text` says so); true to try again.
  virtual bool RetryWhenBusy(const std::string& text) = 0;
};

// The key of the product whose record lies in `folder`; empty when there is none.
std::string RecordedKey(const std::string& folder);

// Removes the product recorded in `folder` (the installation directory, ending with '\'):
// product files unchanged since the install, folders once empty, system files setup created,
// shortcuts still as placed, the record and the uninstaller `program` when it lies there,
// and the entry in the list of installed programs.
MODULE11::ExitCode Uninstall(const std::string& folder, const std::string& program,
                             UninstallPrompts& ask);

}  // namespace uninstall
