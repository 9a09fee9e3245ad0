#include "install/module11.h"
#include "platform/errors.h"
#include "platform/textfile.h"
#include "platform/ui.h"

namespace MODULE11 {

InstallState State;

namespace {

constexpr const char* kSetupInf = "setup.inf";
constexpr const char* kCannotOpen = "Could not open setup.inf!!!";

int ReadInto(InstallState& s) {
  files::TextReader in;
  s.LastFile = 0;  // the fill counter while reading
  if (int code = in.Open(kSetupInf)) return code;
  if (int code = in.ReadLine(s.TitleLine)) return code;
  if (int code = in.ReadLine(s.DefaultInstallDir)) return code;
  while (!in.AtEnd()) {
    if (s.LastFile >= kFileSlots) return err::kSubscriptOutOfRange;
    if (int code = in.ReadLine(s.FileList[s.LastFile])) return code;
    ++s.LastFile;
  }
  --s.LastFile;
  return in.Close();
}

}  // namespace

// Policy: quit with a message on any failure.
void ReadSetupInf() {
  if (ReadInto(State) != 0) {
    ui::MsgBox(kCannotOpen);
    ui::Quit();
  }
}

}  // namespace MODULE11
