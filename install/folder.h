#pragma once
// The installation directory as a place an elevated setup may write: a full path below a
// root, created so that only administrators can change it, or already there and trusted.
#include <string>

#include "platform/errors.h"

namespace MODULE11 {

// Why setup will not install into `installDir` (tidied: no blanks, one trailing backslash),
// in one sentence naming it; empty when its form is fine. Refused: a drive or share root, a
// relative path, and the \\?\ and \\.\ forms.
std::string RefusedForm(const std::string& installDir);

// Creates the installation directory, one level, protected; kPathNotFound when the name or
// the path is bad. A directory there already is used only when it is no link and its owner
// is trusted; otherwise `why` says, in one sentence, why it is refused.
[[nodiscard]] err::Code CreateInstallDir(const std::string& installDir, std::string& why);

}  // namespace MODULE11
