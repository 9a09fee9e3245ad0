/*
 * Reads setup.inf through the media-format reader and copies its title, default directory and
 * system file names into the install state. The overload without a reader uses a fresh TextReader
 * on setup.inf in the current directory.
 */
#include "install/setupinf.h"

#include "install/state.h"
#include "mediaformat/media_names.h"
#include "mediaformat/setup_inf.h"
#include "platform/textfile.h"

namespace MODULE11 {

err::Code ReadSetupInf(files::TextReader& in, InstallState& s) {
  mediaformat::SetupInf inf;
  if (err::Code code = mediaformat::ReadSetupInf(in, medianames::kSetupInf, inf)) return code;
  s.TitleLine = inf.title;
  s.DefaultInstallDir = inf.installDir;
  s.FileList = {};
  // The reader refuses more than kMaxSystemFiles names, which is also the slot count, so the index
  // stays in range. With no names, LastFile ends at -1.
  for (std::size_t i = 0; i < inf.systemFiles.size(); ++i) s.FileList[i] = inf.systemFiles[i];
  s.LastFile = static_cast<int>(inf.systemFiles.size()) - 1;
  return err::kOk;
}

err::Code ReadSetupInf(InstallState& state) {
  files::TextReader in;
  return ReadSetupInf(in, state);
}

}  // namespace MODULE11
