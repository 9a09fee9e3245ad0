// setup.exe started with switches: silent installs and exit codes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <sstream>

#include "install/actions.h"
#include "install/log.h"
#include "platform/files.h"
#include "platform/scripted/scripted.h"
#include "product_version.h"
#include "startup/startup.h"
#include "tests/fixture.h"
#include "tests/flow.h"
#include "tests/pe_image.h"
#include "tests/silent_machine.h"

namespace testing_support {
namespace {

using ::testing::HasSubstr;

class Unattended : public SilentMachine {};

TEST_F(Unattended, DefaultsInstallLikeTheTypicalRunWithoutAnyWindow) {
  EXPECT_EQ(Run("/VERYSILENT"), 0);
  EXPECT_EQ(Slurp(Sys("dll1.dll")), "new dll1.dll");
  EXPECT_EQ(Slurp(OnC("C:\\windows\\desktop\\Vellmar2.lnk")), "link one");
  EXPECT_EQ(Slurp(OnC("C:\\windows\\desktop\\Dorvel2.lnk")), "link two");
  // Waited for: its record is there the moment setup returns.
  EXPECT_EQ(Slurp(media_ / "zip.args"), "zip C:\\Vellmar2\\ -directories -overwrite -quiet");
  EXPECT_TRUE(scripted::Events().empty());
  EXPECT_TRUE(scripted::Messages().empty());

  const std::string log = Log();
  std::istringstream lines(log);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_TRUE(
        std::regex_search(line, std::regex(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} .*\r$)")))
        << line;
  }
  EXPECT_GT(count, 10);
  for (const char* expected :
       {"command line: setup.exe /VERYSILENT /LOG=C:\\Temp\\setup.log", "system: ",
        "media folder: ", "installation directory \"C:\\Vellmar2\\\", as used \"C:\\Vellmar2\\\"",
        "file dll1.dll -> C:\\Windows\\System\\dll1.dll", "  not present", "  copied",
        "archive: zip C:\\Vellmar2\\ -directories -overwrite", "  exit code 0",
        "shortcuts go to c:\\windows\\desktop\\", "report: Setup Complete!!!", "exit code 0"})
    EXPECT_THAT(log, HasSubstr(expected));
  EXPECT_THAT(log, HasSubstr(std::string("setup ") + product::kVersion));
}

TEST_F(Unattended, PresentFilesAreKeptUnlessOverwriteIsGiven) {
  Spit(Sys("dll1.dll"), "old");
  EXPECT_EQ(Run("/SILENT"), 0);
  EXPECT_EQ(Slurp(Sys("dll1.dll")), "old");
  EXPECT_THAT(Log(), HasSubstr("  present; answer No, given by a silent install"));
  EXPECT_THAT(Log(), HasSubstr("  kept"));

  EXPECT_EQ(Run("/SILENT /OVERWRITE"), 0);
  EXPECT_EQ(Slurp(Sys("dll1.dll")), "new dll1.dll");
  EXPECT_THAT(Log(), HasSubstr("  present; answer Yes to All, given by the /OVERWRITE switch"));
  EXPECT_THAT(Log(), HasSubstr("  replaced"));
}

// Nobody at the screen: a present file later than setup's copy stays, even with /OVERWRITE,
// and the report names it; an earlier one is replaced, even without. The same version or no
// version on either side follows the switch.
TEST_F(Unattended, PresentFilesAreReplacedByVersion) {
  using MODULE11::FileVersion;
  const std::optional<FileVersion> v7 = FileVersion{0x20000, 7}, v8 = FileVersion{0x20000, 8},
                                   v6 = FileVersion{0x20000, 6}, none;
  enum Kept { Replaced, KeptNewer, KeptBySwitch };
  struct Case {
    std::optional<FileVersion> setups, present;
    bool overwrite;
    Kept kept;
  };
  const Case cases[] = {
      {v7, v8, false, KeptNewer},      {v7, v8, true, KeptNewer},   // newer
      {v7, v6, false, Replaced},       {v7, v6, true, Replaced},    // older
      {v7, v7, false, KeptBySwitch},   {v7, v7, true, Replaced},    // the same
      {v7, none, false, KeptBySwitch}, {v7, none, true, Replaced},  // present has none
      {none, v8, false, KeptBySwitch}, {none, v8, true, Replaced},  // setup's has none
  };
  const std::string kept =
      "C:\\Windows\\System\\dll1.dll was kept: its version 2.0.0.8 is newer "
      "than setup's 2.0.0.7.";
  for (const Case& c : cases) {
    SCOPED_TRACE((c.setups ? c.setups->Text() : "-") + " / " +
                 (c.present ? c.present->Text() : "-") + (c.overwrite ? " /OVERWRITE" : ""));
    // A file with no version resource is still a program: its headers, no resources.
    const std::string setups = PeImage{c.setups}.Bytes();
    const std::string present = PeImage{c.present, true}.Bytes();
    WriteMedia("dll1.dll", setups);
    Spit(Sys("dll1.dll"), present);
    fs::remove(OnC("C:\\Temp\\setup.log"));
    EXPECT_EQ(Run(c.overwrite ? "/VERYSILENT /OVERWRITE" : "/VERYSILENT"), 0);
    EXPECT_EQ(Slurp(Sys("dll1.dll")), c.kept == Replaced ? setups : present);
    const std::string log = Log();
    EXPECT_EQ(log.find(kept) != std::string::npos, c.kept == KeptNewer);
    if (c.kept == KeptNewer) {
      EXPECT_THAT(log, HasSubstr("  present, version 2.0.0.8, newer than setup's 2.0.0.7: kept"));
      EXPECT_THAT(log, HasSubstr("report: Setup Complete!!!|" + kept));
    }
    if (c.kept == Replaced && c.present == v6) {
      EXPECT_THAT(log, HasSubstr("  present, version 2.0.0.6, older than setup's 2.0.0.7: "
                                 "replaced by version\r\n"));
    }
  }
}

// With /OVERWRITE a first present file answers Yes to All; a later file still stays.
TEST_F(Unattended, YesToAllLeavesALaterVersion) {
  WriteSetupInf({"Title", "C:\\Vellmar2\\", "dll1.dll", "dll2.dll"});
  const std::string later = PeImage{MODULE11::FileVersion{0x30000, 0}}.Bytes();
  WriteMedia("dll2.dll", PeImage{MODULE11::FileVersion{0x20000, 7}}.Bytes());
  Spit(Sys("dll1.dll"), "old");
  Spit(Sys("dll2.dll"), later);
  EXPECT_EQ(Run("/SILENT /OVERWRITE"), 0);
  EXPECT_EQ(Slurp(Sys("dll1.dll")), "new dll1.dll");
  EXPECT_EQ(Slurp(Sys("dll2.dll")), later);
  EXPECT_THAT(Log(), HasSubstr("dll2.dll was kept: its version 3.0.0.0 is newer than setup's "
                               "2.0.0.7."));
}

// One rule places the shortcuts, with windows or without: the form's, where any change of
// dest's text is an edit, from its own text to setup.inf's line 2 and on to what is typed.
TEST_F(Unattended, ShortcutsFollowTheFormsRuleWithWindowsOrWithout) {
  struct Case {
    const char* line2;
    const char* dir;  // typed into dest, or given as /DIR=; null: neither
    bool placed;
  };
  const Case cases[] = {
      {"C:\\Vellmar2\\", nullptr, true},           {"C:\\Vellmar2\\", "C:\\Vellmar2\\", true},
      {"C:\\Vellmar2\\", "c:\\vellmar2\\", false}, {"C:\\Vellmar2\\", "C:\\Vellmar2", false},
      {"C:\\Vellmar2\\", "C:\\Other", false},      {"C:\\Vellmar2", nullptr, false},
      {"C:\\Vellmar2", "C:\\Vellmar2", false},
  };
  const fs::path link = OnC("C:\\windows\\desktop\\Vellmar2.lnk");
  for (const Case& c : cases) {
    for (bool silent : {false, true}) {
      SCOPED_TRACE(std::string(c.line2) + " " + (c.dir ? c.dir : "-") + (silent ? " silent" : ""));
      scripted::Reset();
      for (const char* dir : {"C:\\Vellmar2", "C:\\Other"}) fs::remove_all(OnC(dir));
      fs::remove_all(root_ / "registry");
      fs::remove(link);
      fs::remove(OnC("C:\\windows\\desktop\\Dorvel2.lnk"));
      fs::remove(Sys("dll1.dll"));
      fs::remove(media_ / "zip.args");
      WriteSetupInf({"Title", c.line2, "dll1.dll"});
      if (silent) {
        EXPECT_EQ(Run(std::string("/VERYSILENT") + (c.dir ? std::string(" /DIR=") + c.dir : "")),
                  0);
      } else {
        session_ = {};
        if (c.dir) session_.dest = c.dir;
        auto form = OpenDirectoriesForm(session_);
        EXPECT_TRUE(InstallConfirmed(*form));
        ArchiveCommandLine();  // the archive runs on its own: let it end before the next row
      }
      EXPECT_EQ(fs::exists(link), c.placed);
    }
  }
}

TEST_F(Unattended, ExitCodes) {
  struct Case {
    const char* switches;
    std::function<void()> prepare;
    int code;
    const char* logged;
  };
  const Case cases[] = {
      {"/SILENT /DIR=C:\\No\\Such", nullptr, 3,
       "Cannot install! The installation directory structure is not correct!|It probably "
       "contains invalid characters."},
      {"/VERYSILENT /DIR=C:\\", nullptr, 3,
       "Cannot install! Setup cannot install into C:\\ because it is the root of a drive or "
       "share."},
      {"/VERYSILENT",
       [this] { fs::create_directory_symlink(OnC("C:\\Temp"), OnC("C:\\Vellmar2")); }, 3,
       "Setup cannot install into C:\\Vellmar2\\ because it is a link to another place."},
      {"/SILENT", [this] { fs::remove(media_ / "setup.inf"); }, 1, "Could not open setup.inf!!!"},
      {"/SILENT", [this] { fs::remove(media_ / "eula.txt"); }, 1, "EULA.txt Not Found"},
      {"/SILENT /FAST", nullptr, 1, "Unknown switch: /FAST"},
      {"/VERYSILENT", [this] { WriteMedia("zip", "#!/bin/sh\necho run > zip.args\nexit 7\n"); }, 5,
       "  exit code 7: not an exit code of the archive"},
      {"/VERYSILENT", [this] { fs::remove(media_ / "zip"); }, 5, "  could not start"},
      {"/VERYSILENT", [this] { fs::remove(media_ / "dll1.dll"); }, 4,
       "report: Setup finished, but these steps failed:|Could not copy dll1.dll"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switches + std::string(" ") + c.logged);
    fs::remove_all(OnC("C:\\Vellmar2"));
    fs::remove(Sys("dll1.dll"));
    fs::remove(media_ / "zip.args");
    WriteSampleMedia({"dll1.dll"});
    if (c.prepare) c.prepare();
    EXPECT_EQ(Run(c.switches), c.code);
    EXPECT_THAT(Log(), HasSubstr(c.logged));
    EXPECT_THAT(Log(), HasSubstr("exit code " + std::to_string(c.code)));
    if (c.code == 1 || c.code == 3) {
      EXPECT_TRUE(NothingInstalled());
    }
    EXPECT_TRUE(scripted::Messages().empty());
  }
}

// With windows, a faulty switch is logged and left out: the form keeps its defaults. Help
// comes in a box.
TEST_F(Unattended, InteractiveRunsIgnoreBadSwitchesAndShowHelpInABox) {
  EXPECT_EQ(
      startup::Main("setup /DIR /LANG=en /SILENT=1 /OVERWRITE /LOG=C:\\Temp\\setup.log", Program()),
      2);
  EXPECT_TRUE(scripted::Messages().empty());
  EXPECT_TRUE(scripted::Find("setup"));
  for (const char* ignored :
       {"The switch /DIR= needs a folder. (ignored)", "Unknown switch: /LANG=en (ignored)",
        "The switch /SILENT takes no value. (ignored)",
        "Switch for silent runs only: /OVERWRITE (ignored)"})
    EXPECT_THAT(Log(), HasSubstr(ignored));
  scripted::Reset();
  EXPECT_EQ(startup::Main("setup -?", Program()), 0);
  ASSERT_EQ(scripted::Messages().size(), 1u);
  for (const char* line :
       {"\r1618\tanother setup of the product is running", "\r1638\ta later version",
        "\r3010\tinstalled (or removed); a restart", "takes the software agreement as accepted"})
    EXPECT_THAT(scripted::Messages()[0].prompt, HasSubstr(line));
  EXPECT_TRUE(NothingInstalled());
}

TEST_F(Unattended, InteractiveRunsThatInstallNothingEndWithExitCodeTwo) {
  // The in-memory event loop ends at once, as when the person closes every window.
  EXPECT_EQ(startup::Main("setup", Program()), 2);
  auto setup = scripted::Find("setup");
  ASSERT_TRUE(setup);
  EXPECT_TRUE(scripted::RunUntilQuit([&] { scripted::Click(*setup, "Command2"); }));  // Cancel
  EXPECT_EQ(scripted::QuitExitCode(), 2);
}

// Started by its full path from another folder, as deployment tools start it, setup finds
// its media beside itself, and the archive runs there.
TEST_F(Unattended, TheMediaIsTheFolderThatHoldsSetup) {
  fs::create_directories(OnC("C:\\Media"));
  for (const auto& e : fs::directory_iterator(media_))
    fs::copy(e.path(), OnC("C:\\Media") / e.path().filename());
  fs::remove(media_ / "setup.inf");  // nothing is read from the current folder
  fs::current_path(OnC("C:\\Temp"));
  EXPECT_EQ(startup::Main("C:\\Media\\setup.exe /VERYSILENT /LOG=C:\\Temp\\setup.log",
                          "C:\\Media\\setup.exe"),
            0);
  EXPECT_EQ(Slurp(Sys("dll1.dll")), "new dll1.dll");
  EXPECT_EQ(Slurp(OnC("C:\\Media\\zip.args")), "zip C:\\Vellmar2\\ -directories -overwrite -quiet");
  EXPECT_THAT(Log(), HasSubstr("media folder: " + OnC("C:\\Media").string()));
}

// With windows, words setup does not know are only logged; the usage of a silent run goes
// to its log, never into a box.
TEST_F(Unattended, StrayWordsAndHelpNeverStopARun) {
  EXPECT_EQ(startup::Main("C:\\My Media\\setup.exe /LOG=C:\\Temp\\setup.log", Program()), 2);
  EXPECT_TRUE(scripted::Messages().empty());
  EXPECT_TRUE(scripted::Find("setup"));
  EXPECT_THAT(Log(), HasSubstr("Unknown argument: Media\\setup.exe (ignored)"));
  scripted::Reset();
  EXPECT_EQ(Run("/VERYSILENT /?"), 0);
  EXPECT_TRUE(scripted::Messages().empty());
  EXPECT_THAT(Log(), HasSubstr("3010\tinstalled (or removed); a restart"));
  EXPECT_TRUE(NothingInstalled());
}

// The folders of the command line stand in the form's fields as if typed: another folder is
// an edit, so no shortcuts go to the desktop for it.
TEST_F(Unattended, FoldersOfTheCommandLineFillTheForm) {
  session_.dest = "C:\\Other\\";
  session_.sysdir = "C:\\Windows\\System32\\";
  fs::create_directories(OnC("C:\\Windows\\System32"));
  auto form = OpenDirectoriesForm(session_);
  EXPECT_EQ(form->Text("dest"), "C:\\Other\\");
  EXPECT_EQ(form->Text("sysdir"), "C:\\Windows\\System32\\");
  EXPECT_EQ(state_.InstallDirEdited, 1);
  EXPECT_TRUE(InstallConfirmed(*form));
  EXPECT_TRUE(fs::exists(OnC("C:\\Windows\\System32\\dll1.dll")));
  EXPECT_FALSE(fs::exists(OnC("C:\\windows\\desktop\\Vellmar2.lnk")));
}

}  // namespace
}  // namespace testing_support
