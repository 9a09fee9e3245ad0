// Copying with the overwrite prompt, the shortcuts and the archive start.
#include "install/actions.h"

#include <gtest/gtest.h>

#include "install/run_info.h"
#include "platform/posix/pathmap.h"
#include "platform/scripted/scripted.h"
#include "tests/fixture.h"
#include "tests/pe_image.h"
#include "windows/prompts.h"

namespace testing_support {
namespace {

// Every File Exists prompt reads "The file NAME" followed by this tail, with NAME the source's own
// name, as the shortcut tests show.
const char* const kSentenceTail =
    " already exists on your system.  It may be an outdated version.  You may choose not to "
    "re-install the file.  If you do not re-install, and the software produces strange errors, "
    "run setup again and choose to overwrite this file.";

class Actions : public Machine {
 protected:
  // Three sample files go on the media; their copies read "new NAME", as AbsentTargets checks.
  // LastFile is the index of the last FileList entry to copy, so 2 covers all three.
  void SetUp() override {
    Machine::SetUp();
    WriteSampleMedia({"a.dll", "b.dll", "c.dll"});
    state_.SystemDir = "C:\\Windows\\System\\";
    state_.InstallDir = "C:\\Vellmar2\\";
    state_.FileList = {"a.dll", "b.dll", "c.dll"};
    state_.LastFile = 2;
  }
  fs::path Sys(const std::string& name) { return OnC("C:\\Windows\\System\\" + name); }
  // Queues the user's answer to the next file-exists prompt and keeps what it showed.
  void Answer(const char* button) {
    // Handlers queue up: each one answers one modal form, in the order queued, so a test can
    // script several prompts ahead of the copy.
    scripted::OnNextModal([this, button](ui::Form& f) {
      shown_.push_back(f.Text("Label1"));
      EXPECT_EQ(f.Def().caption, "File Exists");
      if (button)
        scripted::Click(f, button);
      else
        f.UserCloseBox();
    });
  }
  void CopyWithPrompt(const std::string& source, const std::string& target) {
    MODULE11::CopyWithPrompt(state_, source, target, prompts_, report_);
  }
  void CopySystemFiles() { MODULE11::CopySystemFiles(state_, prompts_, report_); }
  void PlaceShortcuts() { MODULE11::PlaceShortcuts(state_, prompts_, report_); }

  std::vector<std::string> shown_;
  windows::WindowPrompts prompts_;
  MODULE11::Report report_;
};

TEST_F(Actions, EachAnswerToThePrompt) {
  struct Case {
    const char* button;  // null: the close box
    bool replaced;
  };
  // Command1 replaces, while Command3 and the close box keep the old file; none of the three turns
  // on Yes to All, and the target is reset to "old" before each round.
  for (const Case c : {Case{"Command1", true}, Case{"Command3", false}, Case{nullptr, false}}) {
    SCOPED_TRACE(c.button ? c.button : "close box");
    Spit(Sys("a.dll"), "old");
    Answer(c.button);
    CopyWithPrompt("a.dll", "C:\\Windows\\System\\a.dll");
    EXPECT_EQ(Slurp(Sys("a.dll")), c.replaced ? "new a.dll" : "old");
    EXPECT_EQ(state_.AnswerYesToAll, 0);
  }
  // One prompt per round, three in all; the text is checked on the first only.
  ASSERT_EQ(shown_.size(), 3u);
  EXPECT_EQ(shown_[0], std::string("The file a.dll") + kSentenceTail);
  EXPECT_TRUE(report_.failedSteps.empty());
}

// The person at the screen decides about every present file, whatever its version.
TEST_F(Actions, WithWindowsVersionsDoNotDecide) {
  // Both versions share the first part and differ only in the second, so each case sets which file
  // is the newer one.
  const auto v = [](std::uint32_t ls) { return MODULE11::FileVersion{0x20000, ls}; };
  struct Case {
    std::uint32_t setups, present;
    const char* button;
    bool replaced;
  };
  // Setup's file is older, then newer, than the present one; either way only the button decides.
  const Case cases[] = {{7, 8, "Command1", true},
                        {7, 8, "Command3", false},
                        {7, 6, "Command3", false},
                        {7, 6, "Command1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.setups) + " " + std::to_string(c.present) + " " + c.button);
    const std::string setups = PeImage{v(c.setups)}.Bytes(),
                      present = PeImage{v(c.present)}.Bytes();
    WriteMedia("a.dll", setups);
    Spit(Sys("a.dll"), present);
    shown_.clear();
    Answer(c.button);
    CopyWithPrompt("a.dll", "C:\\Windows\\System\\a.dll");
    EXPECT_EQ(shown_.size(), 1u);
    EXPECT_EQ(Slurp(Sys("a.dll")), c.replaced ? setups : present);
  }
  // Nothing is kept for being newer when a person answers.
  EXPECT_TRUE(report_.keptNewer.empty());
}

TEST_F(Actions, AbsentTargetsAreCopiedWithoutAPrompt) {
  CopySystemFiles();
  for (const char* n : {"a.dll", "b.dll", "c.dll"})
    EXPECT_EQ(Slurp(Sys(n)), std::string("new ") + n);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(Actions, YesToAllReplacesEveryLaterFileAndTheShortcuts) {
  for (const char* n : {"a.dll", "b.dll", "c.dll"}) Spit(Sys(n), "old");
  Spit(OnC("C:\\windows\\desktop\\Vellmar2.lnk"), "old link");
  Spit(OnC("C:\\windows\\desktop\\Dorvel2.lnk"), "old link");
  Answer("Command3");  // No for a.dll
  Answer("Command2");  // Yes to All from b.dll on
  CopySystemFiles();
  PlaceShortcuts();
  // Yes to All stops the prompts for c.dll and both shortcuts, so only two were shown, and the
  // present links are replaced as well.
  EXPECT_EQ(shown_.size(), 2u);
  EXPECT_EQ(Slurp(Sys("a.dll")), "old");
  EXPECT_EQ(Slurp(Sys("b.dll")), "new b.dll");
  EXPECT_EQ(Slurp(Sys("c.dll")), "new c.dll");
  EXPECT_EQ(Slurp(OnC("C:\\windows\\desktop\\Vellmar2.lnk")), "link one");
  EXPECT_EQ(Slurp(OnC("C:\\windows\\desktop\\Dorvel2.lnk")), "link two");
}

TEST_F(Actions, ShortcutPromptNamesTheSourceFile) {
  Spit(OnC("C:\\windows\\desktop\\Vellmar2.lnk"), "old link");
  Answer("Command1");
  PlaceShortcuts();
  ASSERT_EQ(shown_.size(), 1u);
  // The prompt names the file on the media, vellma~1.lnk, not the target Vellmar2.lnk.
  EXPECT_EQ(shown_[0], std::string("The file vellma~1.lnk") + kSentenceTail);
}

TEST_F(Actions, ShortcutsGoToTheAllUsersDesktopWhereTheClassicOneIsMissing) {
  // Without the classic desktop folder the shortcuts go to the Public desktop, and the classic
  // folder is not made again; only Dorvel2.lnk was present there, so there is one prompt, naming
  // its source vellma~2.lnk.
  fs::remove_all(OnC("C:\\windows\\desktop"));
  fs::create_directories(OnC("C:\\Users\\Public\\Desktop"));
  Spit(OnC("C:\\Users\\Public\\Desktop\\Dorvel2.lnk"), "old link");
  Answer("Command1");
  PlaceShortcuts();
  EXPECT_EQ(Slurp(OnC("C:\\Users\\Public\\Desktop\\Vellmar2.lnk")), "link one");
  EXPECT_EQ(Slurp(OnC("C:\\Users\\Public\\Desktop\\Dorvel2.lnk")), "link two");
  EXPECT_FALSE(fs::exists(OnC("C:\\windows\\desktop")));
  EXPECT_EQ(shown_, std::vector<std::string>{"The file vellma~2.lnk" + std::string(kSentenceTail)});

  // The folder is whatever the system names; a report names the real target.
  files::posix::SetAllUsersDesktop("C:\\Shared\\Desk");
  PlaceShortcuts();
  // Points the All Users desktop back at the Public folder for the rest of the run.
  files::posix::SetAllUsersDesktop("C:\\users\\Public\\Desktop");
  EXPECT_EQ(
      report_.failedSteps,
      (std::vector<std::string>{"Could not copy vellma~1.lnk to C:\\Shared\\Desk\\Vellmar2.lnk.",
                                "Could not copy vellma~2.lnk to C:\\Shared\\Desk\\Dorvel2.lnk."}));
}

TEST_F(Actions, NoFilesListedCopiesNothing) {
  // -1 lists no file: none is copied and the system folder stays empty.
  state_.LastFile = -1;
  CopySystemFiles();
  EXPECT_TRUE(fs::is_empty(OnC("C:\\Windows\\System")));
}

TEST_F(Actions, MissingSourceLeavesThePresentTargetAndIsReportedOnly) {
  fs::remove(media_ / "a.dll");
  Spit(Sys("a.dll"), "old");
  Answer("Command1");
  // With the source missing the present target stays, no message box is shown, and the failure
  // waits in failedSteps for the final report.
  CopyWithPrompt("a.dll", "C:\\Windows\\System\\a.dll");
  EXPECT_EQ(Slurp(Sys("a.dll")), "old");
  EXPECT_EQ(scripted::Messages().size(), 0u);
  EXPECT_EQ(report_.failedSteps,
            std::vector<std::string>{"Could not copy a.dll to C:\\Windows\\System\\a.dll."});
}

TEST_F(Actions, ArchiveStartsFromTheMediaFolderOnly) {
  // A detached run starts "zip" from the media folder with the install folder and the -directories
  // and -overwrite switches; the report stays complete.
  MODULE11::RunArchive(state_.InstallDir, MODULE11::ArchiveRun::Detached, report_);
  EXPECT_TRUE(report_.Complete());
  EXPECT_EQ(ArchiveCommandLine(), "zip C:\\Vellmar2\\ -directories -overwrite");
  fs::remove(media_ / "zip");
  // No other "zip" is looked for.
  MODULE11::RunArchive(state_.InstallDir, MODULE11::ArchiveRun::Detached, report_);
  // Failing to start is recorded both as a failed step naming the full command line and as
  // archiveFailed.
  EXPECT_EQ(
      report_.failedSteps,
      std::vector<std::string>{"Could not start zip C:\\Vellmar2\\ -directories -overwrite."});
  EXPECT_TRUE(report_.archiveFailed);
}

}  // namespace
}  // namespace testing_support
