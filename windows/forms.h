#pragma once
// Shared pieces of the installer's form tables.
#include <string>

#include "install/exitcodes.h"
#include "install/log.h"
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

// Ends the program with this exit code, noted in the log; a log that lost lines says so in
// a box first. The exit code stays what the run made it.
[[noreturn]] inline void QuitWith(MODULE11::ExitCode code) {
  if (const std::string lost = MODULE11::log::Finish(code); !lost.empty()) ui::MsgBox(lost);
  ui::Quit(code);
}

}  // namespace windows
