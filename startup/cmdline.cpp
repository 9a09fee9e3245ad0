/*
 * Turns setup's command line into a Switches value and supplies the help text. Words come from
 * cmdwords::Split, the first skipped as the program's name, and each later word either sets a
 * field or adds a message to a fault list. Only after all words does the mode decide what the
 * faults become: the error of a silent run, or the ignored list of a run with windows. /OVERWRITE
 * takes effect only in a silent run.
 */
#include "startup/cmdline.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <vector>

#include "platform/cmdwords.h"

namespace startup {

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// True for an empty string too, so "/DIR=" and "/DIR=   " are both refused.
bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

Switches ParseSwitches(std::string_view commandLine) {
  Switches s;
  std::vector<std::string> words = cmdwords::Split(commandLine);
  // What was wrong, in the order given: a silent run stops at the first, a run with windows
  // logs them all and goes on, as launchers add words of their own.
  std::vector<std::string> faults;
  bool overwriteGiven = false;
  for (std::size_t i = 1; i < words.size(); ++i) {  // words[0] names the program
    const std::string& word = words[i];
    // A lone "/" or "-", or a word that starts with neither sign, is no switch.
    if (word.size() < 2 || (word[0] != '/' && word[0] != '-')) {
      faults.push_back("Unknown argument: " + word);
      continue;
    }
    const std::size_t eq = word.find('=');
    // The name runs from after the sign up to '=': in "/dir=C:\x" eq is 4, so the three characters
    // "dir" are taken and upper-cased to "DIR", with value "C:\x" and shown text "/dir=".
    const std::string name = Upper(word.substr(1, eq == std::string::npos ? eq : eq - 1));
    const bool hasValue = eq != std::string::npos;
    const std::string value = hasValue ? word.substr(eq + 1) : "";
    const std::string shown = word.substr(0, hasValue ? eq + 1 : word.size());
    if (name == "DIR" || name == "SYSDIR") {
      if (!hasValue || Blank(value)) {
        faults.push_back("The switch " + std::string(1, word[0]) + name + "= needs a folder.");
        continue;
      }
      (name == "DIR" ? s.installDir : s.systemDir) = value;
      continue;
    }
    if (name == "LOG") {
      if (hasValue && Blank(value)) {
        faults.push_back("The switch " + shown + " needs a file name.");
        continue;
      }
      // /LOG without '=' leaves logFile empty, which means the default name.
      s.log = true;
      s.logFile = value;
      continue;
    }
    static constexpr std::string_view kPlain[] = {
        "SILENT",    "VERYSILENT",       "OVERWRITE", "?",  "HELP",
        "UNINSTALL", "SUPPRESSMSGBOXES", "NORESTART", "SP-"};
    // Switches listed here but not matched below, such as /NORESTART, are accepted and have no
    // effect.
    if (std::find(std::begin(kPlain), std::end(kPlain), name) == std::end(kPlain)) {
      faults.push_back("Unknown switch: " + word);
      continue;
    }
    if (hasValue) {
      faults.push_back("The switch " + word.substr(0, eq) + " takes no value.");
      continue;
    }
    // When both /SILENT and /VERYSILENT are given, the later one sets the mode.
    if (name == "SILENT")
      s.mode = Mode::Silent;
    else if (name == "VERYSILENT")
      s.mode = Mode::VerySilent;
    else if (name == "OVERWRITE")
      overwriteGiven = true;
    else if (name == "?" || name == "HELP")
      s.help = true;
    else if (name == "UNINSTALL")
      s.uninstall = true;
  }
  // The mode is known only after every word, so faults found before a later /SILENT still stop
  // that run.
  if (s.mode != Mode::Interactive) {
    if (!faults.empty()) s.error = faults.front();
    s.overwrite = overwriteGiven;
  } else {
    s.ignored = std::move(faults);
    // A run with windows asks about each present file.
    if (overwriteGiven) s.ignored.push_back("Switch for silent runs only: /OVERWRITE");
  }
  return s;
}

std::string UsageText() {
  // Lines end in '\r' and a tab separates each switch from its text; Main turns each '\r' into
  // '\n' when it prints to standard output.
  return "setup [/SILENT | /VERYSILENT] [/DIR=\"x:\\dir\"] [/SYSDIR=\"x:\\dir\"] [/OVERWRITE] "
         "[/LOG[=\"file\"]]\r"
         "\r"
         "/SILENT\tInstalls without any window of setup; the archive shows its progress.\r"
         "/VERYSILENT\tInstalls without any window at all.\r"
         "\tA silent install takes the software agreement as accepted.\r"
         "/DIR=\"x:\\dir\"\tThe installation directory (default: from setup.inf).\r"
         "/SYSDIR=\"x:\\dir\"\tThe Windows system directory (default: C:\\Windows\\System\\).\r"
         "/OVERWRITE\tReplaces files already there (silent installs; otherwise kept). A file "
         "whose version is later than setup's copy is kept, an earlier one replaced, either way.\r"
         "/LOG[=\"file\"]\tWrites a log (default: %TEMP%\\Setup Log YYYY-MM-DD #NNN.txt).\r"
         "/SUPPRESSMSGBOXES, /NORESTART, /SP-\tAccepted and ignored.\r"
         "/UNINSTALL\tRemoves what setup installed (the uninstaller in the installation "
         "directory runs so); with /SILENT or /VERYSILENT it asks nothing.\r"
         "/? or /HELP\tShows this text.\r"
         "\r"
         "Exit codes:\r"
         "0\tinstalled (uninstall: removed); also after /?\r"
         "1\tcould not start: setup.inf or eula.txt unreadable, bad command line, no log, the "
         "product lock refused for a reason other than another setup (uninstall: its record "
         "missing or not to be trusted)\r"
         "2\tcancelled before anything was installed\r"
         "3\tthe directories were refused (silent installs)\r"
         "4\tinstalled, but some steps failed (uninstall: files the user changed were left)\r"
         "5\tthe archive could not start or failed\r"
         "1618\tanother setup of the product is running; nothing was done\r"
         "1638\ta later version of the product is in that folder; nothing was done\r"
         "3010\tinstalled (or removed); a restart finishes replacing files in use";
}

}  // namespace startup
