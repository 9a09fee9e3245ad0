#include "install/setupinf.h"

#include "install/media_names.h"
#include "install/state.h"
#include "platform/textfile.h"

namespace MODULE11 {

err::Code ReadSetupInf(files::TextReader& in, InstallState& s) {
  s.LastFile = 0;  // the fill counter while reading
  if (err::Code code = in.Open(medianames::kSetupInf)) return code;
  if (err::Code code = in.ReadLine(s.TitleLine)) return code;
  if (err::Code code = in.ReadLine(s.DefaultInstallDir)) return code;
  while (!in.AtEnd()) {
    if (s.LastFile >= kFileSlots) return err::kSubscriptOutOfRange;
    if (err::Code code = in.ReadLine(s.FileList[s.LastFile])) return code;
    ++s.LastFile;
  }
  --s.LastFile;
  return in.Close();
}

err::Code ReadSetupInf(InstallState& state) {
  files::TextReader in;
  return ReadSetupInf(in, state);
}

}  // namespace MODULE11
