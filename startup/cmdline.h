#pragma once
// setup.exe's switches, for unattended installs by deployment tools.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace startup {

enum class Mode { Interactive, Silent, VerySilent };

struct Switches {
  Mode mode = Mode::Interactive;
  std::optional<std::string> installDir;  // /DIR=
  std::optional<std::string> systemDir;   // /SYSDIR=
  bool overwrite = false;                 // /OVERWRITE
  bool log = false;                       // /LOG or /LOG=
  std::string logFile;                    // empty: the default name
  bool help = false;                      // /? or /HELP
  bool uninstall = false;                 // /UNINSTALL
  std::string error;  // what was wrong with the command line; empty when nothing was
  // Words it does not know, each with why. A silent run refuses them (the first is the
  // error); a run with windows ignores them, as launchers add words of their own.
  std::vector<std::string> ignored;
};

// The whole command line, the program's own name first. Switches start with / or -, in any
// case; a value follows '='. Double quotes group blanks into a word (or a value) and are
// dropped; backslashes are plain characters, so "C:\My Dir\" is a folder. A repeated switch
// takes its last value. Words it does not know are an error only for a silent run.
Switches ParseSwitches(std::string_view commandLine);

// The switches and exit codes, for the help box.
std::string UsageText();

}  // namespace startup
