#pragma once
// What the installer's windows share in one run: the install state they read and write, and
// what the command line says of the run. The start-up owns it; each window gets it when it
// opens and hands it to the next.
#include <optional>
#include <string>

#include "install/run_info.h"
#include "install/state.h"

namespace windows {

struct Session {
  MODULE11::InstallState state;
  MODULE11::RunInfo run;
  // Texts the command line gives the form's fields, put in when it opens.
  std::optional<std::string> sysdir, dest;
};

}  // namespace windows
