#include "windows/fileexists.h"

#include "install/module11.h"
#include "windows/forms.h"

namespace windows {

namespace {

ui::FormDef MakeDef() {
  ui::FormDef f;
  f.name = "fileexists";
  f.caption = "File Exists";
  f.border = ui::Border::Sizable;
  f.start = ui::StartPos::CenterScreen;
  f.clientW = 323, f.clientH = 138;
  ui::ControlDef message = Label("Label1",
                                 "The file xxxxxx.xxx already exists on your system.  It may be "
                                 "an outdated version.  You may choose not to re-install the "
                                 "file.  If you do not re-install, and the software produces "
                                 "strange errors, run setup again and choose to overwrite this "
                                 "file.",
                                 8, 8, 305, 73);
  message.align = ui::Align::Center;
  message.font = Arial(8.25);
  ui::ControlDef question = Label("Label2", "Do you wish to overwrite it?", 64, 64, 185, 25);
  question.font = Arial(9.75, true);
  f.controls = {message, question, Button("Command1", "Yes", 8, 112, 97, 25),
                Button("Command2", "Yes to All", 112, 112, 97, 25),
                Button("Command3", "No", 216, 112, 97, 25)};
  f.tabOrder = {"Command1", "Command2", "Command3"};
  return f;
}

void Form_Load(ui::Form& f) {
  f.SetText("Label1", MODULE11::State.ExistsMessage);
}

void Answer(ui::Form& f, int yes, bool yesToAll) {
  MODULE11::State.AnswerYes = yes;
  if (yesToAll) MODULE11::State.AnswerYesToAll = 1;
  f.Close();
}

}  // namespace

const ui::FormDef& FileExistsForm() {
  static const ui::FormDef def = MakeDef();
  return def;
}

void ShowFileExists() {
  ui::OpenModal(FileExistsForm(), [](ui::Form& f) {
    f.OnLoad([&f] { Form_Load(f); });
    f.OnClick("Command1", [&f] { Answer(f, 1, false); });
    f.OnClick("Command2", [&f] { Answer(f, 1, true); });
    f.OnClick("Command3", [&f] { Answer(f, 0, false); });
  });
}

}  // namespace windows
