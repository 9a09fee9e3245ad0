#pragma once
// The install module: the one install state of a run and the procedures over it.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace MODULE11 {

// A flag is 0 or 1 and starts unset; unset compares equal to 0.
using Flag = int;

inline constexpr int kFileSlots = 51;

struct InstallState {
  std::string SystemDir;
  std::string InstallDir;
  Flag InstallDirEdited = 0;
  std::string TitleLine;
  std::string DefaultInstallDir;
  Flag AnswerYes = 0;
  Flag AnswerYesToAll = 0;
  std::string ExistsMessage;
  std::array<std::string, kFileSlots> FileList;
  int LastFile = -1;
  // Steps that failed silently during the install, one sentence each, for the final report.
  std::vector<std::string> FailedSteps;
};

// The install state of this run.
extern InstallState State;

// Fills the state from "setup.inf" in the current directory; on any failure shows
// "Could not open setup.inf!!!" and quits.
void ReadSetupInf();

// Path and file helpers.
std::string RemoveChar(std::string_view text, char ch);
// Blanks removed and a trailing backslash ensured; 5 when nothing but blanks is left.
int AddSlash(std::string_view text, std::string& result);
// Blanks removed and one trailing backslash dropped; 5 when nothing but blanks is left.
int RemoveSlash(std::string_view text, std::string& result);
// 1 when the file can be opened for reading, else 0.
int ProbeFile(const std::string& path);

// Installation actions.
void CopyWithPrompt(const std::string& source, const std::string& target);
void CopySystemFiles();
void PlaceShortcuts();
int RunArchive();  // 0 or the failure to start the archive

}  // namespace MODULE11
