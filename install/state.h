#pragma once
// The one install state of a run.
#include <array>
#include <string>

#include "mediaformat/setup_inf.h"

namespace MODULE11 {

// A flag is 0 or 1 and starts unset; unset compares equal to 0.
using Flag = int;

inline constexpr int kFileSlots = mediaformat::kMaxSystemFiles;

// Its owner (the windows, or the unattended start) passes it to every step that reads or
// changes it.
struct InstallState {
  std::string SystemDir;   // as tidied by Install
  std::string InstallDir;  // as tidied by Install
  Flag InstallDirEdited = 0;
  std::string TitleLine;
  std::string DefaultInstallDir;
  Flag AnswerYesToAll = 0;  // never cleared in a run
  std::array<std::string, kFileSlots> FileList;
  int LastFile = -1;
};

}  // namespace MODULE11
