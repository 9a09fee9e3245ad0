#pragma once
// Handles of the Win32 file layer: opening for reading, uniquely named temporary files beside
// a target, the one-step move into place and the chunked write.
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/errors.h"

namespace win32 {

// Writes and copies move 64 KB per call: here a 1 MB write() into the page cache often took
// 2-5 ms against 0.04 ms per 64 KB, which made copies of big files up to 4x slower.
constexpr DWORD kCopyChunk = 64 << 10;

// Opening a device name reaches the device, and Wine even reports a directory of that name
// as created, so such paths are refused before any call.
bool HasReservedName(std::wstring_view path);

// Where an open file or folder really is ("\\?\C:\..."), links on the way resolved; empty
// when Windows cannot tell.
std::wstring FinalPath(HANDLE h);
// Whether the real path `real` lies below the real folder `folder` (directly in it, when
// `directly`), compared as Windows compares names.
bool LiesBelow(const std::wstring& real, std::wstring folder, bool directly);

// Opens an existing file for reading; a directory is refused as Windows refuses it.
err::Code OpenForReading(const std::wstring& path, HANDLE& h);

// The folder part of a path, separator included ("" for a bare name).
std::wstring DirectoryPart(const std::wstring& path);

// A name in the folder that no other file has had lately: a pending restart rename may still
// name a temporary file after it is gone, so its name must not come back.
std::wstring UniqueName(const std::wstring& folder, const wchar_t* prefix);

// Creates a new, uniquely named file in the folder; 0 or a failure code. With `adminOnly` it
// gets the protected descriptor in the create call, never the folder's first.
err::Code CreateTemp(const std::wstring& folder, std::wstring& name, HANDLE& h,
                     bool adminOnly = false);

// Whether the open file or folder is the one `path` names: directly in the folder the path
// gives, that folder followed as Windows follows it, under the same name.
bool IsWhereNamed(HANDLE h, const std::wstring& path);

// Replaces `to` by `from` in one step, written through.
bool MoveInto(const std::wstring& from, const std::wstring& to);

// Writes all the bytes, kCopyChunk at a time; 0 or a failure code.
err::Code WriteAll(HANDLE h, std::string_view bytes);

}  // namespace win32
