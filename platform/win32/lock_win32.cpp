// The machine-wide lock as a file opened sharing nothing, in a folder only administrators can
// change: a standard user can neither make it first nor hold it. (A named mutex in the global
// namespace could be made first by any user, and setup could then not open it.) Windows
// deletes the file when its holder ends, however it ends.
#include <windows.h>

#include "platform/lock.h"
#include "platform/win32/security_win32.h"
#include "platform/win32/setup_data.h"
#include "platform/win32/win32_text.h"

namespace lock {

namespace {

constexpr DWORD kPollMs = 50;

}  // namespace

MachineLock::MachineLock(const std::string& name) : name_(name) {}

MachineLock::~MachineLock() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool MachineLock::Take(std::uint32_t millis) {
  if (held_) return true;
  unavailable_ = false;
  // Users may not even look at the locks: one holding a lock file open only to read its
  // attributes would keep it from being deleted, and so from being made again.
  const std::wstring folder = win32::SetupDataFolder(L"locks", true);
  SECURITY_ATTRIBUTES sa{sizeof sa, win32::PrivateDescriptor(), FALSE};
  if (folder.empty() || !sa.lpSecurityDescriptor || name_.empty() ||
      name_.find_first_of("\\/:") != std::string::npos)
    return !(unavailable_ = true);
  const std::wstring path = folder + L"\\" + win32::Wide(name_) + L".lock";
  const ULONGLONG until = GetTickCount64() + millis;
  for (;;) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, &sa, OPEN_ALWAYS,
                           FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<std::intptr_t>(h);
      return held_ = true;
    }
    // Only another holder is "busy"; anything else (no right to it) is no lock at all.
    if (GetLastError() != ERROR_SHARING_VIOLATION) return !(unavailable_ = true);
    if (GetTickCount64() >= until) return false;
    Sleep(kPollMs);
  }
}

}  // namespace lock
