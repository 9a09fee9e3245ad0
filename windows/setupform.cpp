#include "windows/setupform.h"

#include "install/messages.h"
#include "install/run.h"
#include "install/shortcut_rule.h"
#include "install/state.h"
#include "platform/dirpicker.h"
#include "windows/forms.h"
#include "windows/prompts.h"

namespace windows {

namespace {

using MODULE11::messages::kDefaultSystemDir;
using MODULE11::messages::kDesignInstallDir;
constexpr const char* kCancelPrompt =
    "Installation is not complete! Are you sure you want to cancel?";
constexpr const char* kCancelCaption = "Cancel";
constexpr ui::Color kGrey{192, 192, 192};

ui::FormDef MakeDef() {
  ui::FormDef f;
  f.name = "setupform";
  f.caption = "Browse";
  f.border = ui::Border::FixedSingle;
  f.start = ui::StartPos::CenterScreen;
  f.clientW = 443, f.clientH = 251;
  f.font = SansSerifBold();

  ui::ControlDef heading = Label("Label2", "Setup Information", 48, 8, 345, 17);
  heading.align = ui::Align::Center;
  heading.transparent = true;
  heading.foreColor = ui::Color{0, 0, 0};
  heading.font = Arial(9.75, true);

  ui::ControlDef intro = Label("Label3",
                               "Your system is likely already setup with the defaults.  If "
                               "not, you can change them here.",
                               56, 32, 337, 33);
  intro.align = ui::Align::Center;
  intro.transparent = true;
  intro.font = Arial(8.25, true);

  ui::ControlDef sysLabel = Label({"Label1", 0}, "Windows System Directory:", 8, 88, 193, 17);
  ui::ControlDef destLabel =
      Label({"Label1", 1}, "Destination Directory For Vellmar:", 8, 128, 193, 17);
  for (ui::ControlDef* l : {&sysLabel, &destLabel}) {
    l->backColor = kGrey;
    l->border = true;
  }

  ui::ControlDef note = Label("Label4",
                              "Please Note:  If you do not use the default directory, icons "
                              "will not be placed on your desktop!",
                              208, 152, 169, 41);
  note.align = ui::Align::Center;
  note.transparent = true;
  note.font = Arial(8.25);

  ui::ControlDef sysdir = TextBox("sysdir", kDefaultSystemDir, 208, 88, 177, 19);
  sysdir.label = sysLabel.ref;
  ui::ControlDef dest = TextBox("dest", kDesignInstallDir, 208, 128, 177, 19);
  dest.label = destLabel.ref;

  f.controls = {heading,
                intro,
                Button("Command3", "Restore Defaults", 176, 64, 105, 17),
                sysLabel,
                sysdir,
                Button("Command4", "Browse", 384, 88, 57, 17),
                destLabel,
                dest,
                Button("Command5", "Browse", 384, 128, 57, 17),
                note,
                Button("Command1", "Install!", 56, 216, 145, 25),
                Button("Command2", "Cancel", 232, 216, 145, 25)};
  f.tabOrder = {"sysdir", "dest", "Command1", "Command2", "Command3", "Command4", "Command5"};
  return f;
}

// Setting dest raises dest_Change whenever the text differs, and so sets InstallDirEdited;
// every caller below relies on that.
void SetDest(ui::Form& f, const std::string& text) {
  f.SetText("dest", text);
}

void Form_Load(ui::Form& f, const Session& session) {
  f.BringToFront();
  SetDest(f, session.state.DefaultInstallDir);  // an edit already when it is not the design text
  // Folders from the command line, as if typed: a dest other than the default is an edit.
  if (session.dest) SetDest(f, *session.dest);
  if (session.sysdir) f.SetText("sysdir", *session.sysdir);
}

// The form raises Change only when the text differs, so every Change is an edit.
void dest_Change(MODULE11::InstallState& state) {
  state.InstallDirEdited = MODULE11::EditedAfterChange(state.InstallDirEdited);
}

// Install!: the install run does the work and says what its ending means; this window shows
// it and refills the fields, or quits once the install has run.
void Command1_Click(ui::Form& f, Session& session) {
  using MODULE11::Ending;
  WindowPrompts prompts;
  // No wait for another setup: its box keeps the windows answering while the person waits.
  const MODULE11::RunResult r = MODULE11::RunInstall(session.state, f.Text("sysdir"),
                                                     f.Text("dest"), session.run, prompts, 0);
  if (r.kind == MODULE11::RunResult::Kind::SetupRunning) return;  // Cancel: all stays as typed
  if (r.kind == MODULE11::RunResult::Kind::Ended && r.ending == Ending::Installed) QuitWith(r.code);
  if (!r.text.empty()) ui::MsgBox(r.text, ui::Buttons::OK, r.caption);
  // Which fields start again; a refused folder or a later version's record leaves them as typed.
  if (r.ending == Ending::SystemDirMissing || r.ending == Ending::BadDirectory)
    f.SetText("sysdir", kDefaultSystemDir);
  if (r.ending == Ending::InstallDirMissing) SetDest(f, session.state.DefaultInstallDir);
  if (r.ending == Ending::BadDirectory) SetDest(f, MODULE11::messages::kFixedInstallDir);
}

void Command2_Click() {
  if (ui::MsgBox(kCancelPrompt, ui::Buttons::YesNo, kCancelCaption) == ui::Answer::Yes)
    QuitWith(MODULE11::kExitCancelled);
}

// Restore Defaults.
void Command3_Click(ui::Form& f, MODULE11::InstallState& state) {
  f.SetText("sysdir", kDefaultSystemDir);
  SetDest(f, state.DefaultInstallDir);
  state.InstallDirEdited = MODULE11::kEditedAfterRestore;  // after SetDest, which may set it
}

void Browse(ui::Form& f, const char* field) {
  std::string s = dirpicker::DirBrowse(f);
  if (s != dirpicker::kUserCancel) f.SetText(field, s);
}

}  // namespace

const ui::FormDef& SetupInfoForm() {
  static const ui::FormDef def = MakeDef();
  return def;
}

void OpenSetupForm(Session& session) {
  ui::Open(SetupInfoForm(), [&session](ui::Form& f) {
    MODULE11::InstallState& state = session.state;
    f.OnLoad([&f, &session] { Form_Load(f, session); });
    f.OnChange("dest", [&state] { dest_Change(state); });
    f.OnClick("Command1", [&f, &session] { Command1_Click(f, session); });
    f.OnClick("Command2", [] { Command2_Click(); });
    f.OnClick("Command3", [&f, &state] { Command3_Click(f, state); });
    f.OnClick("Command4", [&f] { Browse(f, "sysdir"); });
    f.OnClick("Command5", [&f] { Browse(f, "dest"); });
  });
}

}  // namespace windows
