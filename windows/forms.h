#pragma once
// Shared pieces of the installer's form tables.
#include "platform/ui.h"

namespace windows {

inline ui::Font SansSerifBold() {
  return ui::Font{"MS Sans Serif", 8.25, true, false};
}
inline ui::Font Arial(double points, bool bold = false, bool italic = false) {
  return ui::Font{"Arial", points, bold, italic};
}

inline ui::ControlDef Button(const char* name, const char* text, int x, int y, int w, int h) {
  ui::ControlDef c;
  c.ref = name;
  c.kind = ui::Kind::Button;
  c.text = text;
  c.x = x, c.y = y, c.w = w, c.h = h;
  return c;
}

inline ui::ControlDef Label(ui::ControlRef ref, const char* text, int x, int y, int w, int h) {
  ui::ControlDef c;
  c.ref = std::move(ref);
  c.kind = ui::Kind::Label;
  c.text = text;
  c.x = x, c.y = y, c.w = w, c.h = h;
  return c;
}

inline ui::ControlDef TextBox(const char* name, const char* text, int x, int y, int w, int h) {
  ui::ControlDef c;
  c.ref = name;
  c.kind = ui::Kind::TextBox;
  c.text = text;
  c.x = x, c.y = y, c.w = w, c.h = h;
  return c;
}

}  // namespace windows
