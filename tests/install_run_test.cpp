// The installer from start to quit, and every way the Install! click can end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "install/actions.h"
#include "install/install.h"
#include "tests/fixture.h"
#include "tests/flow.h"

namespace testing_support {
namespace {

using ::testing::ElementsAre;

// The confirmation with the defaults: the fixed system folder and the directory from setup.inf's
// second line, with the lines separated by \r.
const char* const kConfirmDefaults =
    "Is This Information Correct?\rWindows System Directory: C:\\Windows\\System\\\r"
    "Installation Directory: C:\\Vellmar2\\";
const char* const kArchiveNotice =
    "Setup will now run the self extracting archive...\rDo not close it's window until it is "
    "finished!";

class InstallRun : public Machine {};

TEST_F(InstallRun, TypicalRunWithDefaultsInstallsEverythingAndQuits) {
  WriteSampleMedia();
  auto form = OpenDirectoriesForm(session_);
  // The setup window's label shows the first line of setup.inf.
  EXPECT_EQ(Window("setup")->Text("Label1"), "Vellmar Development System, Version 2.0");
  ASSERT_TRUE(InstallConfirmed(*form));

  // The order is confirmation, archive notice and completion.
  EXPECT_THAT(Prompts(), ElementsAre(kConfirmDefaults, kArchiveNotice, "Setup Complete!!!"));
  for (const auto& m : scripted::Messages()) {
    const bool confirm = m.prompt == kConfirmDefaults;
    // Only the confirmation asks Yes/No, under "Confirmation"; the other boxes are OK boxes
    // captioned "setup".
    EXPECT_EQ(m.caption, confirm ? "Confirmation" : "setup");
    EXPECT_EQ(m.buttons, confirm ? ui::Buttons::YesNo : ui::Buttons::OK);
  }
  EXPECT_TRUE(fs::is_directory(OnC("C:\\Vellmar2")));
  EXPECT_EQ(Slurp(OnC("C:\\Windows\\System\\dll1.dll")), "new dll1.dll");
  EXPECT_EQ(Slurp(OnC("C:\\Windows\\System\\ocx1.ocx")), "new ocx1.ocx");
  // The two media shortcut files land on the desktop under new names, vellma~1.lnk as Vellmar2.lnk
  // and vellma~2.lnk as Dorvel2.lnk.
  EXPECT_EQ(Slurp(OnC("C:\\windows\\desktop\\Vellmar2.lnk")), "link one");
  EXPECT_EQ(Slurp(OnC("C:\\windows\\desktop\\Dorvel2.lnk")), "link two");
  EXPECT_EQ(ArchiveCommandLine(), "zip C:\\Vellmar2\\ -directories -overwrite");
  EXPECT_TRUE(scripted::QuitCalled());
}

TEST_F(InstallRun, EmptyFieldsAreRefilledAndNothingIsInstalled) {
  struct Case {
    std::string sysdir, dest, message, resetField, resetTo;
  };
  // A field of blanks counts as empty. When both fields are empty, the system folder is reported
  // first and only it is refilled.
  const Case cases[] = {
      {"", "", "Please Fill In The Windows System Directory!!!", "sysdir", "C:\\Windows\\System\\"},
      {"   ", "C:\\X\\", "Please Fill In The Windows System Directory!!!", "sysdir",
       "C:\\Windows\\System\\"},
      {"C:\\Windows\\System\\", "", "Please Fill In The Destination Directory!!!", "dest",
       "C:\\Vellmar2\\"},
      {"C:\\Windows\\System\\", "  ", "Please Fill In The Destination Directory!!!", "dest",
       "C:\\Vellmar2\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("sysdir '" + c.sysdir + "' dest '" + c.dest + "'");
    scripted::Reset();
    WriteSampleMedia();
    auto form = OpenDirectoriesForm(session_);
    form->SetText("sysdir", c.sysdir);
    form->SetText("dest", c.dest);
    // The other field is read before the click, so the test proves that only the empty field was
    // refilled.
    const std::string otherField = c.resetField == "sysdir" ? "dest" : "sysdir";
    const std::string otherBefore = form->Text(otherField);
    // No answer is queued: an empty field is reported before any confirmation, so a single box
    // appears.
    EXPECT_FALSE(scripted::RunUntilQuit([&] { scripted::Click(*form, "Command1"); }));
    EXPECT_THAT(Prompts(), ElementsAre(c.message));
    EXPECT_EQ(scripted::Messages()[0].caption, "setup");
    EXPECT_EQ(form->Text(c.resetField), c.resetTo);
    EXPECT_EQ(form->Text(otherField), otherBefore);
    EXPECT_FALSE(fs::exists(OnC("C:\\Vellmar2")));
  }
}

TEST_F(InstallRun, NoToConfirmationChangesNothing) {
  WriteSampleMedia();
  auto form = OpenDirectoriesForm(session_);
  // The blanks inside and around the name are dropped in the confirmation (C:\MyGames\), yet after
  // No the field still holds the text as typed.
  form->SetText("dest", " C:\\My Games ");
  scripted::AnswerNext(ui::Answer::No);
  EXPECT_FALSE(scripted::RunUntilQuit([&] { scripted::Click(*form, "Command1"); }));
  EXPECT_THAT(Prompts(), ElementsAre("Is This Information Correct?\rWindows System Directory: "
                                     "C:\\Windows\\System\\\rInstallation Directory: "
                                     "C:\\MyGames\\"));
  EXPECT_EQ(form->Text("dest"), " C:\\My Games ");
  EXPECT_FALSE(fs::exists(OnC("C:\\MyGames")));
  EXPECT_FALSE(fs::exists(OnC("C:\\Windows\\System\\dll1.dll")));
}

TEST_F(InstallRun, BlanksAreRemovedFromTheInstallationDirectory) {
  WriteSampleMedia();
  auto form = OpenDirectoriesForm(session_);
  form->SetText("dest", " C:\\My Games ");
  ASSERT_TRUE(InstallConfirmed(*form));
  // The state keeps the tidied folder with its trailing backslash, which also goes to the archive.
  EXPECT_EQ(state_.InstallDir, "C:\\MyGames\\");
  EXPECT_TRUE(fs::is_directory(OnC("C:\\MyGames")));
  EXPECT_EQ(ArchiveCommandLine(), "zip C:\\MyGames\\ -directories -overwrite");
  // An edited installation directory places no shortcuts.
  EXPECT_FALSE(fs::exists(OnC("C:\\windows\\desktop\\Vellmar2.lnk")));
  EXPECT_FALSE(fs::exists(OnC("C:\\windows\\desktop\\Dorvel2.lnk")));
  EXPECT_EQ(Prompts().back(), "Setup Complete!!!");
}

TEST_F(InstallRun, ExistingInstallationDirectoryIsAccepted) {
  WriteSampleMedia();
  fs::create_directories(OnC("C:\\Vellmar2"));
  // A folder that is already there is used, and its content survives the install.
  Spit(OnC("C:\\Vellmar2\\keep.txt"), "kept");
  auto form = OpenDirectoriesForm(session_);
  ASSERT_TRUE(InstallConfirmed(*form));
  EXPECT_THAT(Prompts(), ElementsAre(kConfirmDefaults, kArchiveNotice, "Setup Complete!!!"));
  EXPECT_EQ(Slurp(OnC("C:\\Vellmar2\\keep.txt")), "kept");
}

TEST_F(InstallRun, MissingParentOrBadNameGivesTheBadDirectoryMessage) {
  // A missing parent folder, a bad character in a name and drive Q: all give the same message.
  for (const std::string dest : {"C:\\No\\Such\\Dir\\", "C:\\Bad|Name\\", "Q:\\Vellmar2\\"}) {
    SCOPED_TRACE(dest);
    scripted::Reset();
    WriteSampleMedia();
    auto form = OpenDirectoriesForm(session_);
    form->SetText("sysdir", "C:\\Elsewhere\\");
    form->SetText("dest", dest);
    // Cleared first, so the check after the run proves that the refusal sets it to 1.
    state_.InstallDirEdited = 0;
    EXPECT_FALSE(InstallConfirmed(*form));
    ASSERT_EQ(scripted::Messages().size(), 2u);
    EXPECT_EQ(scripted::Messages()[1].prompt,
              "The installation directory structure is not correct!\rIt probably contains "
              "invalid characters.");
    EXPECT_EQ(scripted::Messages()[1].caption, "Cannot install!");
    // Both fields go back to the fixed defaults, including sysdir, although only dest was bad.
    EXPECT_EQ(form->Text("sysdir"), "C:\\Windows\\System\\");
    EXPECT_EQ(form->Text("dest"), "C:\\Vellmar2\\");
    EXPECT_EQ(state_.InstallDirEdited, 1);
    EXPECT_FALSE(fs::exists(OnC("C:\\Windows\\System\\dll1.dll")));
  }
}

TEST_F(InstallRun, BadDirectoryResetsDestToTheFixedTextNotTheDefault) {
  WriteSampleMedia();
  WriteSetupInf({"Title", "C:\\Other\\", "dll1.dll"});
  auto form = OpenDirectoriesForm(session_);
  EXPECT_EQ(form->Text("dest"), "C:\\Other\\");
  form->SetText("dest", "C:\\Missing\\Leaf\\");
  EXPECT_FALSE(InstallConfirmed(*form));
  EXPECT_EQ(form->Text("dest"), "C:\\Vellmar2\\");
}

TEST_F(InstallRun, FailedStepsAreReportedInsteadOfCompletion) {
  WriteSampleMedia({"dll1.dll"});
  // A missing file, "..", a name with a folder part and an empty line; the failure list names the
  // first three, and the empty line adds no entry.
  WriteSetupInf({"Title", "C:\\Vellmar2\\", "dll1.dll", "gone.dll", "..", "sub\\evil.dll", ""});
  fs::remove(media_ / "zip");
  fs::remove_all(OnC("C:\\windows\\desktop"));
  auto form = OpenDirectoriesForm(session_);
  // The installer still quits, after the "Setup Incomplete" box instead of the completion box.
  ASSERT_TRUE(InstallConfirmed(*form));
  const auto& last = scripted::Messages().back();
  EXPECT_EQ(last.caption, "Setup Incomplete");
  EXPECT_EQ(last.buttons, ui::Buttons::OK);
  EXPECT_EQ(last.prompt,
            "Setup finished, but these steps failed:"
            "\rCould not copy gone.dll to C:\\Windows\\System\\gone.dll."
            "\rCould not copy .. to C:\\Windows\\System\\..."
            "\rCould not copy sub\\evil.dll to C:\\Windows\\System\\sub\\evil.dll."
            "\rCould not start zip C:\\Vellmar2\\ -directories -overwrite."
            "\rCould not copy vellma~1.lnk to C:\\users\\Public\\Desktop\\Vellmar2.lnk."
            "\rCould not copy vellma~2.lnk to C:\\users\\Public\\Desktop\\Dorvel2.lnk.");
  EXPECT_EQ(Slurp(OnC("C:\\Windows\\System\\dll1.dll")), "new dll1.dll");
  // dll1.dll is the only entry left in System, so nothing was written through ".." or the sub
  // folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(OnC("C:\\Windows\\System")), {}), 1);
}

TEST_F(InstallRun, AnswerNoIsNoFailure) {
  WriteSampleMedia({"dll1.dll"});
  Spit(OnC("C:\\Windows\\System\\dll1.dll"), "old");
  auto form = OpenDirectoriesForm(session_);
  // The next modal form gets a click on Command3; the old dll1.dll is kept and completion is still
  // shown, so this answer is not reported as a failed step.
  scripted::OnNextModal([](ui::Form& f) { scripted::Click(f, "Command3"); });
  ASSERT_TRUE(InstallConfirmed(*form));
  EXPECT_EQ(Prompts().back(), "Setup Complete!!!");
  EXPECT_EQ(Slurp(OnC("C:\\Windows\\System\\dll1.dll")), "old");
}

}  // namespace
}  // namespace testing_support
