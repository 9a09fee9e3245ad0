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
  bool overwrite = false;                 // /OVERWRITE, in a silent run
  bool log = false;                       // /LOG or /LOG=
  std::string logFile;                    // empty: the default name
  bool help = false;                      // /? or /HELP
  bool uninstall = false;                 // /UNINSTALL
  // What was wrong with the command line (an unknown word, a value a switch cannot take, a
  // blank folder), each with why. A silent run refuses them: the first is the error. A run
  // with windows ignores them, as launchers add words of their own, and /OVERWRITE too.
  std::string error;
  std::vector<std::string> ignored;
};

// The whole command line, the program's own name first. Switches start with / or -, in any
// case; a value follows '='. Double quotes group blanks into a word (or a value) and are
// dropped; backslashes are plain characters, so "C:\My Dir\" is a folder. A repeated switch
// takes its last value. What is wrong with a word is an error only for a silent run.
Switches ParseSwitches(std::string_view commandLine);

// The switches and exit codes, for the help box.
std::string UsageText();

}  // namespace startup
