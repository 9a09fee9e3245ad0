#pragma once
// What this run is, from its command line, once at start-up: how the archive runs and what
// registers the product.
#include <string>

#include "install/state.h"

namespace MODULE11 {

// How the archive runs: started and left alone, or waited for (with its windows shown or
// hidden) so that its exit code counts.
enum class ArchiveRun { Detached, Wait, WaitHidden };

struct Outcome;
struct Report;

// What lets the product be removed again: the record, the uninstaller and the entry in the
// list of installed programs. Asked before anything changes whether this folder may take the
// install, and told at the end what was placed.
class Registration {
 public:
  virtual ~Registration() = default;
  // The key of the product's entry, which also names its lock.
  virtual std::string ProductKey(const InstallState& state) = 0;
  // True, with the ending and its one sentence in `refusal`, when the folder may not take it.
  virtual bool Refuses(const InstallState& state, Outcome& refusal) = 0;
  // Each failure is a failed step in the report.
  virtual void Register(const InstallState& state, bool createdInstallDir, Report& report) = 0;
};

struct RunInfo {
  ArchiveRun archive = ArchiveRun::Detached;
  Registration* registration = nullptr;  // none: the product is not registered
};

}  // namespace MODULE11
