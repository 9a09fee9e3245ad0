// The machine-wide lock as a named mutex.
#include <windows.h>

#include "platform/lock.h"
#include "platform/win32/win32_text.h"

namespace lock {

MachineLock::MachineLock(const std::string& name) : name_(name) {}

MachineLock::~MachineLock() {
  HANDLE h = reinterpret_cast<HANDLE>(handle_);
  if (handle_ == -1) return;
  if (held_) ReleaseMutex(h);
  CloseHandle(h);
}

bool MachineLock::Take(std::uint32_t millis) {
  if (held_) return true;
  unavailable_ = false;
  if (handle_ == -1) {
    HANDLE h = CreateMutexW(nullptr, FALSE, win32::Wide(name_).c_str());
    if (!h) return !(unavailable_ = true);
    handle_ = reinterpret_cast<std::intptr_t>(h);
  }
  // Abandoned: its holder ended without letting go; it is ours now.
  const DWORD got = WaitForSingleObject(reinterpret_cast<HANDLE>(handle_), millis);
  held_ = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
  unavailable_ = got == WAIT_FAILED;
  return held_;
}

}  // namespace lock
