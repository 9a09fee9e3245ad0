#pragma once
// The install module: the one install state of a run and the procedures over it. It asks
// its questions through Prompts and shows nothing itself.
#include <array>
#include <string>
#include <string_view>

#include "install/prompts.h"
#include "platform/errors.h"

namespace files {
class TextReader;
}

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
};

// The install state of this run.
extern InstallState State;

// Fills the state from "setup.inf" in the current directory; any failure is returned and
// means "Could not open setup.inf!!!".
[[nodiscard]] err::Code ReadSetupInf();
// The same through a given reader, into a given state.
[[nodiscard]] err::Code ReadSetupInf(files::TextReader& in, InstallState& state);

// Path and file helpers.
std::string RemoveChar(std::string_view text, char ch);
// Blanks removed and a trailing backslash ensured; kInvalidCall when only blanks were there.
[[nodiscard]] err::Code AddSlash(std::string_view text, std::string& result);
// Blanks removed and one trailing backslash dropped; kInvalidCall when only blanks were there.
[[nodiscard]] err::Code RemoveSlash(std::string_view text, std::string& result);
// 1 when the file can be opened for reading, else 0.
int ProbeFile(const std::string& path);

// Installation actions. Copy failures never stop the install; they go into the report.
void CopyWithPrompt(const std::string& source, const std::string& target, Prompts& prompts,
                    Report& report);
void CopySystemFiles(Prompts& prompts, Report& report);
// The classic desktop folder where it exists, as on the Windows this installer was first made
// for; else the all-users desktop of today's Windows. Ends with a backslash.
std::string DesktopFolder();
void PlaceShortcuts(Prompts& prompts, Report& report);
// "zip " + InstallDir + " -directories -overwrite"
std::string ArchiveCommandLine();
[[nodiscard]] err::Code RunArchive();

// How an install ended.
enum class Ending {
  SystemDirMissing,   // the system directory was empty (or blanks only); nothing done
  InstallDirMissing,  // the installation directory was empty (or blanks only); nothing done
  NotConfirmed,       // the person did not confirm the directories; nothing done
  BadDirectory,       // the installation directory's name or path is bad; nothing done
  Installed,          // every step ran and the final report was given
};

// Install! from the two directories as typed: checks and tidies them into SystemDir and
// InstallDir, confirms them, creates the installation directory, copies the system files,
// starts the archive and, unless InstallDirEdited, places the shortcuts.
Ending Install(const std::string& systemDir, const std::string& installDir, Prompts& prompts);

}  // namespace MODULE11
