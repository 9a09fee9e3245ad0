#pragma once
// Descriptors read into the portable judge's form, and whether a path only administrators can
// change: a folder setup writes into, or one where a file is deleted by path at the next
// restart, following whatever links lie on the way at that moment.
#include <windows.h>

#include <string>

#include "platform/folder_rights.h"

namespace win32 {

// Administrators, SYSTEM, TrustedInstaller or the account running setup.
bool AdminSid(PSID sid);
// The account running setup, as "S-1-...".
std::string SelfSid();

// The owner and the entries of the DACL; an entry of a kind not read here counts as an allow
// entry of an unknown account, so it can only refuse. False without an owner.
bool ToRights(PSECURITY_DESCRIPTOR sd, rights::Descriptor& d);
// The same for what `h` is open on (with READ_CONTROL).
bool ReadRights(HANDLE h, rights::Descriptor& d);

// Whether the folder `real` (a final path, "\\?\C:\...") is only administrators' to change and
// no folder above it may be deleted, renamed or given a new descriptor by anyone else, each
// opened as itself: no link on the way.
bool AdminOnlyFolders(const std::wstring& real);

}  // namespace win32
