#pragma once
// The installation and system directories as places an elevated setup may write: full paths
// below a root on a local drive that keeps descriptors, which no other account may change,
// nor move through a parent. The installation directory is created so; a folder there already
// is used only when it is so.
#include <string>

#include "install/full_path.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace MODULE11 {

// Why setup will not install into `dir` (tidied: no blanks, one trailing backslash), whose
// final form is `form`, in one sentence naming it; empty when its form is fine. A bad name in
// the installation directory is left to the bad-directory message once the directories are
// confirmed, as for any name Windows refuses.
std::string RefusedForm(const std::string& dir, FinalFolder::Form form, bool systemFolder);

// Holds the system directory (final form) and says in one sentence why it may not be used;
// empty when it may. A missing one counts as its nearest existing parent, in which nobody else
// may then create it (`there` false); copying into it fails later as before.
std::string RefusedSystemDir(const std::string& systemDir, files::HeldFolder& held, bool& there);

// The folder `held` holds, with a trailing backslash, when Windows names it otherwise than
// `dir` (a short name, a trim of Windows' own) beyond capitals; else empty.
std::string RenamedByWindows(const std::string& dir, const files::HeldFolder& held);

// Creates the installation directory (final form), one level, protected, and holds it;
// kPathNotFound when the name or the path is bad. A directory there already is used only when
// it passes the same checks; otherwise `why` says, in one sentence, why it is refused, and a
// directory made here is removed again.
[[nodiscard]] err::Code CreateInstallDir(const std::string& installDir, files::HeldFolder& held,
                                         std::string& why);

}  // namespace MODULE11
