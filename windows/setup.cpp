#include "windows/setup.h"

#include "install/module11.h"
#include "windows/eula.h"
#include "windows/forms.h"

namespace windows {

namespace {

constexpr const char* kCannotOpenSetupInf = "Could not open setup.inf!!!";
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
void Form_Load(ui::Form& f) {
  if (MODULE11::ReadSetupInf() != err::kOk) {
    ui::MsgBox(kCannotOpenSetupInf);
    ui::Quit();
  }
  f.SetText("Label1", MODULE11::State.TitleLine);
  for (int i = 0; i < kStrokes; ++i) {
    const auto c = static_cast<std::uint8_t>(i);
    f.DrawBox(0, kStrokeGap * i, kStrokeWidth, kStrokeGap * i + 1, ui::Color{c, 0, c});
  }
}

void Command1_Click(ui::Form& f) {
  f.SetEnabled("Command1", false);
  f.SetEnabled("Command2", false);
  OpenEula();
}

void Command2_Click() {
  ui::Quit();
}

}  // namespace

const ui::FormDef& SetupForm() {
  static const ui::FormDef def = MakeDef();
  return def;
}

void OpenSetup() {
  ui::Open(SetupForm(), [](ui::Form& f) {
    f.OnLoad([&f] { Form_Load(f); });
    f.OnClick("Command1", [&f] { Command1_Click(f); });
    f.OnClick("Command2", [] { Command2_Click(); });
  });
}

}  // namespace windows
