// setup.exe's switches: quotes, blanks, case, both switch marks, repeats and bad values.
#include "startup/cmdline.h"

#include <gtest/gtest.h>

namespace {

using startup::Mode;
using startup::ParseSwitches;

// Each row is one command line and every field the parse should yield; rows show that the later of
// two mode switches or two /DIR= wins, switch names ignore case, and both / and - mark a switch.
TEST(Switches, Table) {
  struct Case {
    const char* line;
    Mode mode;
    const char* dir;     // null: not given
    const char* sysdir;  // null: not given
    bool overwrite, log;
    const char* logFile;
    bool help;
    const char* error;              // empty: none
    // A silent run stops at a fault and reports it in error, while a run with windows sets it
    // aside in ignored and goes on.
    const char* ignored = nullptr;  // the only word ignored, if any
  };
  // Switches such as /SUPPRESSMSGBOXES, /NORESTART and /SP- are taken without effect, with neither
  // an error nor an ignored word.
  const Case cases[] = {
      {"setup.exe", Mode::Interactive, nullptr, nullptr, false, false, "", false, ""},
      {"\"C:\\My Media\\setup.exe\" /SILENT", Mode::Silent, nullptr, nullptr, false, false, "",
       false, ""},
      {"setup -verysilent", Mode::VerySilent, nullptr, nullptr, false, false, "", false, ""},
      {"setup /VerySilent /silent", Mode::Silent, nullptr, nullptr, false, false, "", false, ""},
      {"setup /DIR=\"D:\\My Games\\\" /sysdir=C:\\Win\\Sys", Mode::Interactive, "D:\\My Games\\",
       "C:\\Win\\Sys", false, false, "", false, ""},
      {"setup \"/DIR=D:\\A B\"  /DIR=E:\\Last", Mode::Interactive, "E:\\Last", nullptr, false,
       false, "", false, ""},
      {"setup\t/OVERWRITE -log /silent", Mode::Silent, nullptr, nullptr, true, true, "", false, ""},
      // With windows each present file is asked about.
      {"setup\t/OVERWRITE -log", Mode::Interactive, nullptr, nullptr, false, true, "", false, "",
       "Switch for silent runs only: /OVERWRITE"},
      {"setup /LOG=\"C:\\logs\\setup log.txt\"", Mode::Interactive, nullptr, nullptr, false, true,
       "C:\\logs\\setup log.txt", false, ""},
      {"setup /? ", Mode::Interactive, nullptr, nullptr, false, false, "", true, ""},
      {"setup -Help /SUPPRESSMSGBOXES /NORESTART /SP-", Mode::Interactive, nullptr, nullptr, false,
       false, "", true, ""},
      {"setup /QUIET /VERYSILENT", Mode::VerySilent, nullptr, nullptr, false, false, "", false,
       "Unknown switch: /QUIET"},
      {"setup C:\\Elsewhere /SILENT", Mode::Silent, nullptr, nullptr, false, false, "", false,
       "Unknown argument: C:\\Elsewhere"},
      {"setup / -verysilent", Mode::VerySilent, nullptr, nullptr, false, false, "", false,
       "Unknown argument: /"},
      // With windows, stray words are ignored: an unquoted path with a blank, a launcher's own.
      {"C:\\My Media\\setup.exe", Mode::Interactive, nullptr, nullptr, false, false, "", false, "",
       "Unknown argument: Media\\setup.exe"},
      {"setup /QUIET", Mode::Interactive, nullptr, nullptr, false, false, "", false, "",
       "Unknown switch: /QUIET"},
      {"setup /DIR=D:\\X extra", Mode::Interactive, "D:\\X", nullptr, false, false, "", false, "",
       "Unknown argument: extra"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const startup::Switches s = ParseSwitches(c.line);
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_EQ(s.installDir.has_value(), c.dir != nullptr);
    // A folder is compared only when both expected and parsed; a mismatch in presence already
    // fails the line above.
    if (c.dir && s.installDir) {
      EXPECT_EQ(*s.installDir, c.dir);
    }
    EXPECT_EQ(s.systemDir.has_value(), c.sysdir != nullptr);
    if (c.sysdir && s.systemDir) {
      EXPECT_EQ(*s.systemDir, c.sysdir);
    }
    EXPECT_EQ(s.overwrite, c.overwrite);
    EXPECT_EQ(s.log, c.log);
    EXPECT_EQ(s.logFile, c.logFile);
    EXPECT_EQ(s.help, c.help);
    EXPECT_EQ(s.error, c.error);
    // An empty ignored list is expected unless the row names its single word.
    EXPECT_EQ(s.ignored,
              c.ignored ? std::vector<std::string>{c.ignored} : std::vector<std::string>{});
  }
}

// Whatever is wrong with a word stops a silent run with its reason, wherever the silent switch
// stands; a run with windows logs the reason and goes on with the defaults.
TEST(Switches, FaultsStopSilentRunsAndAreIgnoredWithWindows) {
  struct Case {
    const char* word;
    const char* why;
  };
  // Unknown switches, stray words, values given to flag switches, and empty or blank folders and
  // file names; flag switches are quoted as written, while -sysdir is quoted as -SYSDIR=.
  const Case cases[] = {
      {"/LANG=en", "Unknown switch: /LANG=en"},
      {"/TYPE=full", "Unknown switch: /TYPE=full"},
      {"--foo=bar", "Unknown switch: --foo=bar"},
      {"/QUIET", "Unknown switch: /QUIET"},
      {"C:\\Elsewhere", "Unknown argument: C:\\Elsewhere"},
      {"/", "Unknown argument: /"},
      {"/SILENT=1", "The switch /SILENT takes no value."},
      {"-verysilent=yes", "The switch -verysilent takes no value."},
      {"/OVERWRITE=all", "The switch /OVERWRITE takes no value."},
      {"/DIR=", "The switch /DIR= needs a folder."},
      {"/DIR=\"  \"", "The switch /DIR= needs a folder."},
      {"-sysdir", "The switch -SYSDIR= needs a folder."},
      {"/SYSDIR=", "The switch /SYSDIR= needs a folder."},
      {"/LOG=", "The switch /LOG= needs a file name."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // Alone on a line with windows, the word is set aside with its reason and no switch takes
    // effect.
    const startup::Switches shown = ParseSwitches(std::string("setup ") + c.word);
    EXPECT_EQ(shown.mode, Mode::Interactive);
    EXPECT_EQ(shown.error, "");
    EXPECT_EQ(shown.ignored, std::vector<std::string>{c.why});
    EXPECT_FALSE(shown.installDir || shown.systemDir || shown.overwrite || shown.log);
    // The word is placed after /VERYSILENT and before /DIR=, then before an unknown /QUIET and
    // -silent, so the silent switch may come before or after it.
    for (const std::string& line : {std::string("setup /VERYSILENT ") + c.word + " /DIR=D:\\X",
                                    std::string("setup ") + c.word + " /QUIET -silent"}) {
      SCOPED_TRACE(line);
      const startup::Switches silent = ParseSwitches(line);
      // Either silent mode counts; the fault does not cancel the silent switch.
      EXPECT_NE(silent.mode, Mode::Interactive);
      EXPECT_EQ(silent.error, c.why);  // the first fault, in the order given
      // Nothing is set aside in a silent run; the fault goes to error instead.
      EXPECT_TRUE(silent.ignored.empty());
    }
  }
}

}  // namespace
