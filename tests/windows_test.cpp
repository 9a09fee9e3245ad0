// The installer's windows: start-up, agreement, directories form and their Cancel paths.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/fixture.h"
#include "tests/flow.h"
#include "windows/setup.h"

namespace testing_support {
namespace {

using ::testing::ElementsAre;

// Each test calls windows::OpenBackdrop on the fixture's session_ and reads results back from the
// scripted log of events and messages and from state_.
class Windows : public Machine {};

// Without setup.inf the backdrop window is opened but never shown: one message, then a quit.
TEST_F(Windows, MissingSetupInfQuitsBeforeTheBackdropAppears) {
  // RunUntilQuit reports whether the given actions ended in a quit: true here, false in the tests
  // where the windows stay open.
  EXPECT_TRUE(scripted::RunUntilQuit([this] { windows::OpenBackdrop(session_); }));
  ASSERT_EQ(scripted::Messages().size(), 1u);
  EXPECT_EQ(scripted::Messages()[0].prompt, "Could not open setup.inf!!!");
  EXPECT_EQ(scripted::Messages()[0].caption, "setup");
  EXPECT_THAT(scripted::Events(), ElementsAre("open setup", "quit"));
}

TEST_F(Windows, BackdropShowsTitleAndStripes) {
  WriteSetupInf({"  Any Title ", "C:\\Vellmar2\\"});
  windows::OpenBackdrop(session_);
  auto setup = Window("setup");
  EXPECT_EQ(setup->Text("Label1"), "  Any Title ");
  const auto& strokes = setup->Strokes();
  // There is one stroke per 5 pixels of height, 251 in all (i = 0..250). Stroke i runs from (0,
  // 5i) to (2000, 5i+1) in colour (i, 0, i), so the last runs from (0,1250) to (2000,1251) in
  // (250, 0, 250).
  ASSERT_EQ(strokes.size(), 251u);
  for (int i : {0, 1, 250}) {
    const ui::Stroke& s = strokes[i];
    EXPECT_EQ(s.x1, 0);
    EXPECT_EQ(s.y1, 5 * i);
    EXPECT_EQ(s.x2, 2000);
    EXPECT_EQ(s.y2, 5 * i + 1);
    EXPECT_EQ(s.color, (ui::Color{std::uint8_t(i), 0, std::uint8_t(i)}));
  }
  EXPECT_THAT(scripted::Events(), ElementsAre("open setup", "show setup"));
}

TEST_F(Windows, SetupDisablesTheBackdropButtonsForGood) {
  WriteSampleMedia();
  windows::OpenBackdrop(session_);
  auto setup = Window("setup");
  // The first Command1 click disables both backdrop buttons, so the later clicks neither quit nor
  // open the agreement a second time.
  scripted::Click(*setup, "Command1");
  EXPECT_FALSE(setup->Enabled("Command1"));
  EXPECT_FALSE(setup->Enabled("Command2"));
  EXPECT_FALSE(scripted::RunUntilQuit([&] {
    scripted::Click(*setup, "Command2");
    scripted::Click(*setup, "Command1");
  }));
  EXPECT_EQ(std::count(scripted::Events().begin(), scripted::Events().end(), "open eula"), 1);
}

TEST_F(Windows, BackdropCancelQuits) {
  WriteSampleMedia();
  windows::OpenBackdrop(session_);
  EXPECT_TRUE(scripted::RunUntilQuit([] { scripted::Click(*Window("setup"), "Command2"); }));
  EXPECT_TRUE(scripted::Messages().empty());
}

TEST_F(Windows, AgreementTextEndsEveryLineWithCrLf) {
  struct Case {
    std::string file, text;
  };
  // A lone CR and a lone LF each become CRLF, a last line without a break gets one, an empty file
  // stays empty, and the single high byte comes out in its two-byte UTF-8 form.
  const Case cases[] = {
      {"", ""},
      {"one\r\ntwo\r\n", "one\r\ntwo\r\n"},
      {"one\rtwo\nthree", "one\r\ntwo\r\nthree\r\n"},
      {"\r\n\r\n", "\r\n\r\n"},
      {"caf\xe9", "caf\xc3\xa9\r\n"},
  };
  for (const Case& c : cases) {
    // Each case starts from a reset script and freshly written media, so the window and the text
    // checked belong to that case.
    scripted::Reset();
    WriteSampleMedia();
    WriteMedia("eula.txt", c.file);
    windows::OpenBackdrop(session_);
    scripted::Click(*Window("setup"), "Command1");
    EXPECT_EQ(Window("eula")->Text("agreement"), c.text);
  }
}

TEST_F(Windows, MissingAgreementQuitsWithItsMessage) {
  WriteSampleMedia();
  fs::remove(media_ / "eula.txt");
  windows::OpenBackdrop(session_);
  EXPECT_TRUE(scripted::RunUntilQuit([] { scripted::Click(*Window("setup"), "Command1"); }));
  ASSERT_EQ(scripted::Messages().size(), 1u);
  EXPECT_EQ(scripted::Messages()[0].prompt,
            "License Agreement File: EULA.txt Not Found.  Quitting...");
  EXPECT_EQ(scripted::Messages()[0].caption, "File Not Found");
  // The failed read stops before the agreement window is shown.
  EXPECT_EQ(std::count(scripted::Events().begin(), scripted::Events().end(), "show eula"), 0);
}

TEST_F(Windows, TypingCannotChangeTheAgreement) {
  WriteSampleMedia();
  windows::OpenBackdrop(session_);
  scripted::Click(*Window("setup"), "Command1");
  auto eula = Window("eula");
  const std::string before = eula->Text("agreement");
  // Letters, digits, a CR and backspaces all leave the text unchanged, and the control is marked
  // refuseEdits.
  scripted::Type(*eula, "agreement", "abc123\r\b\b");
  EXPECT_EQ(eula->Text("agreement"), before);
  EXPECT_TRUE(eula->Find("agreement")->refuseEdits);
}

TEST_F(Windows, AgreeClosesTheAgreementAndOpensTheForm) {
  WriteSampleMedia();
  auto form = OpenDirectoriesForm(session_);
  EXPECT_EQ(scripted::Find("eula"), nullptr);
  EXPECT_FALSE(Window("setup")->Enabled("Command1"));
  // The agreement closes before the directories form opens, and the form is brought to the front
  // before it is shown.
  EXPECT_THAT(scripted::Events(),
              ElementsAre("open setup", "show setup", "open eula", "show eula", "close eula",
                          "open setupform", "front setupform", "show setupform"));
}

TEST_F(Windows, AgreementCancelQuits) {
  WriteSampleMedia();
  windows::OpenBackdrop(session_);
  scripted::Click(*Window("setup"), "Command1");
  EXPECT_TRUE(scripted::RunUntilQuit([] { scripted::Click(*Window("eula"), "Command2"); }));
}

TEST_F(Windows, FormCancelAsksFirst) {
  WriteSampleMedia();
  auto form = OpenDirectoriesForm(session_);
  form->SetText("sysdir", "D:\\Sys\\");
  // Answering No keeps the form open with its edits, and Yes quits. Both prompts are the same
  // YesNo question.
  scripted::AnswerNext(ui::Answer::No);
  EXPECT_FALSE(scripted::RunUntilQuit([&] { scripted::Click(*form, "Command2"); }));
  EXPECT_EQ(form->Text("sysdir"), "D:\\Sys\\");
  scripted::AnswerNext(ui::Answer::Yes);
  EXPECT_TRUE(scripted::RunUntilQuit([&] { scripted::Click(*form, "Command2"); }));
  for (const auto& m : scripted::Messages()) {
    EXPECT_EQ(m.prompt, "Installation is not complete! Are you sure you want to cancel?");
    EXPECT_EQ(m.caption, "Cancel");
    EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
  }
}

TEST_F(Windows, InstallDirEditedFollowsEveryChangeOfDest) {
  WriteSampleMedia();
  auto form = OpenDirectoriesForm(session_);
  EXPECT_EQ(state_.InstallDirEdited, 0);  // the default equals the form's own text

  // Typing a character and then erasing it leaves the default text but still counts as an edit, so
  // the flag follows change events, not a comparison with the default.
  scripted::Type(*form, "dest", "x\b");
  EXPECT_EQ(form->Text("dest"), "C:\\Vellmar2\\");
  EXPECT_EQ(state_.InstallDirEdited, 1);

  form->SetText("sysdir", "D:\\S\\");
  // Command3 puts both fields back to their defaults and clears the flag.
  scripted::Click(*form, "Command3");
  EXPECT_EQ(form->Text("sysdir"), "C:\\Windows\\System\\");
  EXPECT_EQ(form->Text("dest"), "C:\\Vellmar2\\");
  EXPECT_EQ(state_.InstallDirEdited, 0);

  // A cancelled pick, or picking the text already there, changes nothing. Picking an empty folder
  // does change dest and sets the flag.
  scripted::PickNext("USERCANCEL");
  scripted::Click(*form, "Command5");
  EXPECT_EQ(form->Text("dest"), "C:\\Vellmar2\\");
  EXPECT_EQ(state_.InstallDirEdited, 0);

  scripted::PickNext("C:\\Vellmar2\\");  // the same text is no change
  scripted::Click(*form, "Command5");
  EXPECT_EQ(state_.InstallDirEdited, 0);

  scripted::PickNext("");
  scripted::Click(*form, "Command5");
  EXPECT_EQ(form->Text("dest"), "");
  EXPECT_EQ(state_.InstallDirEdited, 1);

  scripted::PickNext("E:\\Sys");
  // Command4 picks the system folder; the picked text is kept as given, with no backslash added.
  scripted::Click(*form, "Command4");
  EXPECT_EQ(form->Text("sysdir"), "E:\\Sys");
}

// A default from setup.inf that differs from the form's own text sets the flag as soon as the form
// opens; Command3 clears it.
TEST_F(Windows, AnotherDefaultCountsAsAnEditAtOnce) {
  WriteSampleMedia();
  WriteSetupInf({"Title", "C:\\Other\\"});
  auto form = OpenDirectoriesForm(session_);
  EXPECT_EQ(form->Text("dest"), "C:\\Other\\");
  EXPECT_EQ(state_.InstallDirEdited, 1);
  scripted::Click(*form, "Command3");
  EXPECT_EQ(state_.InstallDirEdited, 0);
}

}  // namespace
}  // namespace testing_support
