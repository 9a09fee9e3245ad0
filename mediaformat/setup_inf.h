#pragma once
// setup.inf: the product's title, the default installation directory, then the names of
// the system files, one a line, as 8-bit text of the system code page.
#include <string>
#include <vector>

#include "platform/errors.h"

namespace files {
class TextReader;
}

namespace mediaformat {

// setup.exe keeps at most this many system file names.
inline constexpr int kMaxSystemFiles = 51;

struct SetupInf {
  std::string title;                     // line 1
  std::string installDir;                // line 2
  std::vector<std::string> systemFiles;  // lines 3 and on
};

// Reads the file at `path` as setup.exe does: a line ends at CR LF, a lone CR or a lone LF,
// each is taken verbatim, decoded from the system code page. Fails when the title or the
// directory line is missing (kInputPastEnd), with kSubscriptOutOfRange past kMaxSystemFiles
// names, or with the reader's code; `out` is complete only on success.
[[nodiscard]] err::Code ReadSetupInf(files::TextReader& in, const std::string& path, SetupInf& out);

// The file's bytes: each line in Windows-1252 followed by CR LF. False when a line has a
// character Windows-1252 lacks. Writes what it is given: checks are the caller's.
bool WriteSetupInf(const SetupInf& inf, std::string& bytes);

}  // namespace mediaformat
