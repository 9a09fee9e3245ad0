#pragma once
// Files another program holds: replaced or removed now when Windows allows it, else when
// Windows restarts.
#include <windows.h>

#include <string>

#include "platform/errors.h"

namespace win32 {

// Another program holds the target: a loaded DLL, or a file open without delete sharing.
bool InUse(DWORD error, const std::wstring& target);

// The new content is whole in `tmp` beside a target that is in use. Replaces the target now
// if its holder lets go or lets it be renamed; otherwise leaves `tmp` to replace it when
// Windows restarts (`effect`), if every folder of its path is only administrators' to
// change (else kFileInUse). At every step the target is its old content or the new one,
// whole.
err::Code ReplaceInUse(const std::wstring& tmp, const std::wstring& dst, err::Effect& effect);

// Has Windows delete the file when it restarts; kFileInUse when even that is refused,
// kPermissionDenied when a folder of its path is not only administrators' to change.
err::Code RemoveAtRestart(const std::wstring& file, err::Effect* effect);

}  // namespace win32
