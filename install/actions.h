#pragma once
// The installation actions. Copy failures never stop the install; they go into the report.
#include <string>

#include "install/prompts.h"
#include "install/run_info.h"
#include "install/state.h"

namespace MODULE11 {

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

}  // namespace MODULE11
