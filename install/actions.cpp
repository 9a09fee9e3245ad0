#include "install/module11.h"
#include "platform/files.h"
#include "platform/process.h"
#include "windows/fileexists.h"

namespace MODULE11 {

namespace {

constexpr const char* kExistsBefore = "The file ";
constexpr const char* kExistsAfter =
    " already exists on your system.  It may be an outdated version.  You may choose not to "
    "re-install the file.  If you do not re-install, and the software produces strange "
    "errors, run setup again and choose to overwrite this file.";

struct Shortcut {
  const char* source;
  const char* target;
};
constexpr Shortcut kShortcuts[] = {
    {"vellma~1.lnk", "c:\\windows\\desktop\\Vellmar2.lnk"},
    {"vellma~2.lnk", "c:\\windows\\desktop\\Dorvel2.lnk"},
};

constexpr const char* kArchiveProgram = "zip";
constexpr const char* kArchiveBefore = "zip ";
constexpr const char* kArchiveAfter = " -directories -overwrite";

void RecordFailedCopy(const std::string& source, const std::string& target) {
  State.FailedSteps.push_back("Could not copy " + source + " to " + target + ".");
}

void Copy(const std::string& source, const std::string& target) {
  if (files::CopyFile(source, target) != 0) RecordFailedCopy(source, target);
}

// A name from setup.inf is joined to the system directory and read from the media folder,
// so it must not reach outside either.
bool IsPlainFileName(const std::string& name) {
  return name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
}

}  // namespace

// Policy: ignore and continue. Nothing is shown mid-way; a failed copy is only noted for
// the final report, and the user's No is no failure.
void CopyWithPrompt(const std::string& source, const std::string& target) {
  if (ProbeFile(target) == 0) {
    Copy(source, target);
    return;
  }
  if (State.AnswerYesToAll == 1) {
    Copy(source, target);
    return;
  }
  State.AnswerYes = 0;
  State.ExistsMessage = kExistsBefore + source + kExistsAfter;
  windows::ShowFileExists();
  if (State.AnswerYesToAll == 1 || State.AnswerYes == 1) Copy(source, target);
}

void CopySystemFiles() {
  const int last = State.LastFile;
  for (int i = 0; i <= last; ++i) {
    const std::string& name = State.FileList[i];
    if (name.empty()) continue;
    if (!IsPlainFileName(name)) {
      RecordFailedCopy(name, State.SystemDir + name);
      continue;
    }
    CopyWithPrompt(name, State.SystemDir + name);
  }
}

void PlaceShortcuts() {
  for (const Shortcut& s : kShortcuts) CopyWithPrompt(s.source, s.target);
}

int RunArchive() {
  const std::string commandLine = kArchiveBefore + State.InstallDir + kArchiveAfter;
  int code = process::StartFromCurrentDir(kArchiveProgram, commandLine);
  if (code != 0) State.FailedSteps.push_back("Could not start " + commandLine + ".");
  return code;
}

}  // namespace MODULE11
