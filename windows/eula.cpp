/*
 * Shows the license agreement window: its table is built once, and opening it wires the load, key
 * and click handlers. Loading appends each line of the agreement file to the text box's current
 * text, and a file that cannot be opened quits with the cannot-start code. Keystrokes in the box
 * are dropped, so it can only be read. I Agree closes this window and opens the directories form
 * with the same session; Cancel quits as cancelled.
 */
#include "windows/eula.h"

#include "mediaformat/media_names.h"
#include "platform/textfile.h"
#include "windows/forms.h"
#include "windows/setupform.h"

namespace windows {

namespace {

constexpr const char* kNotFound = "License Agreement File: EULA.txt Not Found.  Quitting...";
constexpr const char* kNotFoundCaption = "File Not Found";

ui::FormDef MakeDef() {
  ui::FormDef f;
  f.name = "eula";
  f.caption = "Software Agreement";
  f.border = ui::Border::FixedSingle;
  f.start = ui::StartPos::CenterScreen;
  f.clientW = 444, f.clientH = 316;
  f.font = SansSerifBold();
  ui::ControlDef text = TextBox("agreement", "", 16, 8, 409, 241);
  text.multiLine = true;
  text.vScroll = true;
  text.refuseEdits = true;
  text.font = Arial(9.75, true);
  f.controls = {text, Button("Command1", "I Agree", 88, 264, 97, 25),
                Button("Command2", "Cancel", 248, 264, 105, 25)};
  f.tabOrder = {"agreement", "Command1", "Command2"};
  return f;
}

// Policy: record and continue. Only the open is checked; a failure while reading keeps
// what was read so far.
void Form_Load(ui::Form& f) {
  int OpenFailed = 0;
  files::TextReader in;
  // Open returns nonzero on failure; QuitWith does not return, so reading never runs on a reader
  // that did not open.
  if (in.Open(medianames::kAgreement) != 0) OpenFailed = 1;
  if (OpenFailed == 1) {
    ui::MsgBox(kNotFound, ui::Buttons::OK, kNotFoundCaption);
    QuitWith(MODULE11::kExitCannotStart);
  }
  std::string text = f.Text("agreement");
  std::string line;
  while (!in.AtEnd()) {
    if (in.ReadLine(line) != 0) break;
    // ReadLine drops line ends, so "\r\n" puts each one back and the multi-line box breaks there;
    // a failed read stops the loop and keeps what was read.
    text += line + "\r\n";
  }
  in.Close();
  f.SetText("agreement", text);
}

void agreement_KeyPress(char32_t& ch) {
  // Zeroing the character swallows every keystroke, so the agreement cannot be typed over.
  ch = 0;
}

void Command1_Click(ui::Form& f, Session& session) {
  f.Close();
  OpenSetupForm(session);
}

void Command2_Click() {
  QuitWith(MODULE11::kExitCancelled);
}

}  // namespace

const ui::FormDef& EulaForm() {
  // Built on first use and shared by every later open.
  static const ui::FormDef def = MakeDef();
  return def;
}

void OpenEula(Session& session) {
  ui::Open(EulaForm(), [&session](ui::Form& f) {
    f.OnLoad([&f] { Form_Load(f); });
    f.OnKeyPress("agreement", [](char32_t& ch) { agreement_KeyPress(ch); });
    f.OnClick("Command1", [&f, &session] { Command1_Click(f, session); });
    f.OnClick("Command2", [] { Command2_Click(); });
  });
}

}  // namespace windows
