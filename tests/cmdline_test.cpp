// setup.exe's switches: quotes, blanks, case, both switch marks, repeats and bad values.
#include "startup/cmdline.h"

#include <gtest/gtest.h>

namespace {

using startup::Mode;
using startup::ParseSwitches;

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
    const char* ignored = nullptr;  // the only word ignored, if any
  };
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
      {"setup\t/OVERWRITE -log", Mode::Interactive, nullptr, nullptr, true, true, "", false, ""},
      {"setup /LOG=\"C:\\logs\\setup log.txt\"", Mode::Interactive, nullptr, nullptr, false, true,
       "C:\\logs\\setup log.txt", false, ""},
      {"setup /? ", Mode::Interactive, nullptr, nullptr, false, false, "", true, ""},
      {"setup -Help /SUPPRESSMSGBOXES /NORESTART /SP-", Mode::Interactive, nullptr, nullptr, false,
       false, "", true, ""},
      {"setup /DIR=", Mode::Interactive, nullptr, nullptr, false, false, "", false,
       "The switch /DIR= needs a folder."},
      {"setup /DIR=\"  \"", Mode::Interactive, nullptr, nullptr, false, false, "", false,
       "The switch /DIR= needs a folder."},
      {"setup -sysdir", Mode::Interactive, nullptr, nullptr, false, false, "", false,
       "The switch -SYSDIR= needs a folder."},
      {"setup /LOG=", Mode::Interactive, nullptr, nullptr, false, false, "", false,
       "The switch /LOG= needs a file name."},
      {"setup /SILENT=yes", Mode::Interactive, nullptr, nullptr, false, false, "", false,
       "The switch /SILENT takes no value."},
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
    EXPECT_EQ(s.ignored,
              c.ignored ? std::vector<std::string>{c.ignored} : std::vector<std::string>{});
  }
}

}  // namespace
