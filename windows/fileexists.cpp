/*
 * Asks in a modal window whether to overwrite a file already on the system. The window's table is
 * built once. ShowFileExists puts the given message into the first label when the window loads.
 * Each of the three buttons stores its answer in the caller's local and closes the window, and the
 * answer is read once the modal open returns.
 */
#include "windows/fileexists.h"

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

void Answer(ui::Form& f, MODULE11::Overwrite& answer, MODULE11::Overwrite given) {
  // The answer is stored before the close, so it is set by the time the modal open returns.
  answer = given;
  f.Close();
}

}  // namespace

const ui::FormDef& FileExistsForm() {
  static const ui::FormDef def = MakeDef();
  return def;
}

MODULE11::Overwrite ShowFileExists(const std::string& message) {
  using MODULE11::Overwrite;
  // The close box runs no click handler, so this starting No is what comes back.
  Overwrite answer = Overwrite::No;  // the close box
  ui::OpenModal(FileExistsForm(), [&](ui::Form& f) {
    // Replaces the design text of Label1, with its xxxxxx.xxx, by the caller's message.
    f.OnLoad([&f, &message] { f.SetText("Label1", message); });
    f.OnClick("Command1", [&] { Answer(f, answer, Overwrite::Yes); });
    f.OnClick("Command2", [&] { Answer(f, answer, Overwrite::YesToAll); });
    f.OnClick("Command3", [&] { Answer(f, answer, Overwrite::No); });
  });
  // The modal open returns only after a button or the close box has closed the form, so `answer`
  // is final here.
  return answer;
}

}  // namespace windows
