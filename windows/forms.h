#pragma once
// Shared pieces of the installer's form tables.
#include <string>

#include "install/exitcodes.h"
#include "install/log.h"
#include "platform/process.h"
#include "platform/ui.h"

namespace windows {

inline ui::Font SansSerifBold() {
  return ui::Font{"MS Sans Serif", 8.25, true, false};
}
inline ui::Font Arial(double points, bool bold = false, bool italic = false) {
  return ui::Font{"Arial", points, bold, italic};
}

// A control with its text, position and size in client pixels.
inline ui::ControlDef Control(ui::Kind kind, ui::ControlRef ref, const char* text, int x, int y,
                              int w, int h) {
  ui::ControlDef c;
  c.ref = std::move(ref);
  c.kind = kind;
  c.text = text;
  c.x = x, c.y = y, c.w = w, c.h = h;
  return c;
}

inline ui::ControlDef Button(const char* name, const char* text, int x, int y, int w, int h) {
  return Control(ui::Kind::Button, name, text, x, y, w, h);
}

inline ui::ControlDef Label(ui::ControlRef ref, const char* text, int x, int y, int w, int h) {
  return Control(ui::Kind::Label, std::move(ref), text, x, y, w, h);
}

inline ui::ControlDef TextBox(const char* name, const char* text, int x, int y, int w, int h) {
  return Control(ui::Kind::TextBox, name, text, x, y, w, h);
}

// Closes the log. One that lost lines says so once, as the run's last words: in a box, or
// in a run without windows on standard error. The exit code stays what the run made it.
inline void CloseLog(bool silent) {
  if (MODULE11::log::Close()) return;
  const std::string text =
      "The log file " + MODULE11::log::Path() + " could not be written completely.";
  if (silent) {
    process::WriteStandardError(text + "\n");
  } else {
    ui::MsgBox(text);
  }
}

// Ends the program with this exit code, noted in the log.
[[noreturn]] inline void QuitWith(MODULE11::ExitCode code) {
  MODULE11::log::Line("exit code " + std::to_string(code));
  CloseLog(false);
  ui::Quit(code);
}

}  // namespace windows
