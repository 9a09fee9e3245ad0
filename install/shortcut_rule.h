#pragma once
// When the shortcuts are placed: only while the installation directory was not edited. The
// form's events and the unattended start both ask these.
#include <string>

#include "install/state.h"

namespace MODULE11 {

// dest raised Change: its text became different, which is an edit.
inline Flag EditedAfterChange(Flag) {
  return 1;
}
// The edit flag once the installation directory's text went from `before` to `after`: any
// change of the text is an edit, setting an equal text is none (as dest_Change sees it).
Flag EditedAfter(Flag edited, const std::string& before, const std::string& after);
// The flag the form would hold with setup.inf's line 2 as default and `typed` put into dest
// as a person would type it.
Flag InstallDirEditedFor(const std::string& defaultInstallDir, const std::string* typed);
// Restore Defaults puts the default back and clears the flag.
inline constexpr Flag kEditedAfterRestore = 0;

inline bool PlacesShortcuts(const InstallState& state) {
  return state.InstallDirEdited == 0;
}

}  // namespace MODULE11
