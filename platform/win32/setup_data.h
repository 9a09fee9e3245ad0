#pragma once
// Setup's own folder under %ProgramData%, which only administrators can change: the locks of
// the products and the uninstallers that wait for a restart to be deleted live there.
#include <string>

namespace win32 {

// The folder `%ProgramData%\SetupData\<sub>` (`sub` one plain name), each level created with
// the protected descriptor in the call (`sub` with the private one, when `hidden`) or, when it
// is there already, checked to be a folder of its own (no link) that only administrators can
// change. Empty when it cannot be had.
std::wstring SetupDataFolder(const wchar_t* sub, bool hidden = false);

}  // namespace win32
