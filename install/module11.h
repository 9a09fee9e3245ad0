#pragma once
// The install module: the one install state of a run and the procedures over it. It asks
// its questions through Prompts and shows nothing itself.
#include <array>
#include <string>
#include <string_view>

#include "install/prompts.h"
#include "mediaformat/setup_inf.h"
#include "platform/errors.h"

namespace files {
class TextReader;
}

namespace MODULE11 {

// A flag is 0 or 1 and starts unset; unset compares equal to 0.
using Flag = int;

inline constexpr int kFileSlots = mediaformat::kMaxSystemFiles;

// The one install state of a run. Its owner (the windows, or the unattended start) passes it
// to every step that reads or changes it.
struct InstallState {
  std::string SystemDir;   // as tidied by Install
  std::string InstallDir;  // as tidied by Install
  Flag InstallDirEdited = 0;
  std::string TitleLine;
  std::string DefaultInstallDir;
  Flag AnswerYesToAll = 0;  // never cleared in a run
  std::array<std::string, kFileSlots> FileList;
  int LastFile = -1;
};

// How the archive runs: started and left alone, or waited for (with its windows shown or
// hidden) so that its exit code counts.
enum class ArchiveRun { Detached, Wait, WaitHidden };

struct Outcome;
struct Report;

// What lets the product be removed again: the record, the uninstaller and the entry in the
// list of installed programs. Asked before anything changes whether this folder may take the
// install, and told at the end what was placed.
class Registration {
 public:
  virtual ~Registration() = default;
  // True, with the ending and its one sentence in `refusal`, when the folder may not take it.
  virtual bool Refuses(const InstallState& state, Outcome& refusal) = 0;
  // Each failure is a failed step in the report.
  virtual void Register(const InstallState& state, bool createdInstallDir, Report& report) = 0;
};

// What this run is, from its command line, once at start-up.
struct RunInfo {
  ArchiveRun archive = ArchiveRun::Detached;
  Registration* registration = nullptr;  // none: the product is not registered
};

// Fills the state from "setup.inf" in the current directory; any failure is returned and
// means "Could not open setup.inf!!!".
[[nodiscard]] err::Code ReadSetupInf(InstallState& state);
// The same through a given reader.
[[nodiscard]] err::Code ReadSetupInf(files::TextReader& in, InstallState& state);

// Path and file helpers.
std::string RemoveChar(std::string_view text, char ch);
// Blanks removed and a trailing backslash ensured; kInvalidCall when only blanks were there.
[[nodiscard]] err::Code AddSlash(std::string_view text, std::string& result);
// Blanks removed and one trailing backslash dropped; kInvalidCall when only blanks were there.
[[nodiscard]] err::Code RemoveSlash(std::string_view text, std::string& result);
// 1 when the file can be opened for reading, else 0.
int ProbeFile(const std::string& path);

// The edit flag once the installation directory's text went from `before` to `after`: any
// change of the text is an edit, setting an equal text is none (as dest_Change sees it).
Flag EditedAfter(Flag edited, const std::string& before, const std::string& after);
// The flag the form would hold with setup.inf's line 2 as default and `typed` put into dest
// as a person would type it: shortcuts are placed only when it is 0.
Flag InstallDirEditedFor(const std::string& defaultInstallDir, const std::string* typed);

// Installation actions. Copy failures never stop the install; they go into the report.
void CopyWithPrompt(InstallState& state, const std::string& source, const std::string& target,
                    Prompts& prompts, Report& report);
void CopySystemFiles(InstallState& state, Prompts& prompts, Report& report);
// The classic desktop folder where it exists, as on the Windows this installer was first made
// for; else the all-users desktop of today's Windows. Ends with a backslash.
std::string DesktopFolder();
// A path PlaceShortcuts may have written: one of the two shortcut names, in the classic or the
// all-users desktop folder.
bool IsShortcutPath(const std::string& path);
void PlaceShortcuts(InstallState& state, Prompts& prompts, Report& report);
// "zip " + installDir + " -directories -overwrite"
std::string ArchiveCommandLine(const std::string& installDir);
// Starts the archive; a failure to start it, or a failed run waited for, goes into the report.
void RunArchive(const std::string& installDir, ArchiveRun how, Report& report);

// How an install ended.
enum class Ending {
  SystemDirMissing,   // the system directory was empty (or blanks only); nothing done
  InstallDirMissing,  // the installation directory was empty (or blanks only); nothing done
  NotConfirmed,       // the person did not confirm the directories; nothing done
  BadDirectory,       // the installation directory's name or path is bad; nothing done
  FolderRefused,      // the installation directory may not be used (see why); nothing done
  NewerRecord,        // a later setup's record is in the folder (see why); nothing done
  Installed,          // every step ran and the final report was given
};

struct Outcome {
  Ending ending;
  Report report;    // when Installed
  std::string why;  // when FolderRefused or NewerRecord: one sentence naming the folder
};

// Install! from the two directories as typed: checks and tidies them into SystemDir and
// InstallDir, confirms them, creates the installation directory, copies the system files,
// starts the archive, unless InstallDirEdited places the shortcuts, and registers the product
// when the run names setup's own file.
Outcome Install(InstallState& state, const std::string& systemDir, const std::string& installDir,
                const RunInfo& run, Prompts& prompts);

}  // namespace MODULE11
