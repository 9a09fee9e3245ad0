/*
 * The first window, a maximized backdrop. Loading reads setup.inf into the session's state and
 * quits when it cannot; it then shows the state's title line and paints stripes. Setup disables
 * both buttons and opens the agreement, and Cancel quits as cancelled.
 */
#include "windows/setup.h"

#include "install/setupinf.h"
#include "windows/eula.h"
#include "windows/forms.h"

namespace windows {

namespace {

constexpr const char* kCannotOpenSetupInf = "Could not open setup.inf!!!";
// 251 strokes, 5 pixels apart, cover rows 0 to 1251; stroke i is coloured (i, 0, i), so the colour
// runs from black to (250, 0, 250).
constexpr int kStrokes = 251;
constexpr int kStrokeGap = 5;
constexpr int kStrokeWidth = 2000;

ui::FormDef MakeDef() {
  ui::FormDef f;
  f.name = "setup";
  f.caption = "Vellmar Development System, 2.0 Setup";
  f.border = ui::Border::Sizable;
  f.start = ui::StartPos::Maximized;
  f.clientW = 491, f.clientH = 268;
  f.backColor = ui::Color{0, 0, 0};
  f.font = SansSerifBold();
  ui::ControlDef title =
      Label("Label1", "Vellmar Development System, Version 2.0", 16, 16, 321, 73);
  title.foreColor = ui::Color{255, 255, 255};
  title.transparent = true;
  title.font = Arial(13.5, true, true);
  f.controls = {title, Button("Command1", "Setup", 192, 72, 121, 17),
                Button("Command2", "Cancel", 336, 72, 121, 17)};
  f.tabOrder = {"Command1", "Command2"};
  return f;
}

// Policy: quit with a message when setup.inf cannot be read.
void Form_Load(ui::Form& f, MODULE11::InstallState& state) {
  if (MODULE11::ReadSetupInf(state) != err::kOk) {
    ui::MsgBox(kCannotOpenSetupInf);
    QuitWith(MODULE11::kExitCannotStart);
  }
  f.SetText("Label1", state.TitleLine);
  for (int i = 0; i < kStrokes; ++i) {
    // i never passes 250, so the cast to a byte loses nothing.
    const auto c = static_cast<std::uint8_t>(i);
    f.DrawBox(0, kStrokeGap * i, kStrokeWidth, kStrokeGap * i + 1, ui::Color{c, 0, c});
  }
}

void Command1_Click(ui::Form& f, Session& session) {
  // Both buttons are disabled so that a second click cannot open another agreement window while
  // the backdrop stays behind it.
  f.SetEnabled("Command1", false);
  f.SetEnabled("Command2", false);
  OpenEula(session);
}

void Command2_Click() {
  QuitWith(MODULE11::kExitCancelled);
}

}  // namespace

const ui::FormDef& BackdropForm() {
  static const ui::FormDef def = MakeDef();
  return def;
}

void OpenBackdrop(Session& session) {
  ui::Open(BackdropForm(), [&session](ui::Form& f) {
    f.OnLoad([&f, &session] { Form_Load(f, session.state); });
    f.OnClick("Command1", [&f, &session] { Command1_Click(f, session); });
    f.OnClick("Command2", [] { Command2_Click(); });
  });
}

}  // namespace windows
