#pragma once
// Whether a path only administrators can change: a file scheduled for deletion at the next
// restart is deleted by path then, following whatever links lie on the way at that moment.
#include <windows.h>

#include <string>

namespace win32 {

// Administrators, SYSTEM, TrustedInstaller or the account running setup.
bool AdminSid(PSID sid);

// Whether the descriptor leaves the object to administrators: an admin owner, and no entry
// that applies to the object itself letting another account delete or rename it or what it
// holds, or change its descriptor or owner; for a file's own folder (`holdsFile`) nor add or
// write there. A missing descriptor or entry list (everyone may do all) is refused.
bool AdminOnly(PSECURITY_DESCRIPTOR sd, bool holdsFile);

// Whether the folder `real` (a final path, "\\?\C:\...") and every folder above it are only
// administrators' to change, each opened as itself: no link on the way.
bool AdminOnlyFolders(const std::wstring& real);

}  // namespace win32
