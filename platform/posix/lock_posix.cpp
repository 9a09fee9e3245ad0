// The machine-wide lock as flock() on the folder that holds the drives, so that it adds
// nothing to them: the kernel lets it go when its holder ends, however it ends. One lock for
// every name: setups of different products wait for each other too.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/lock.h"
#include "platform/posix/pathmap.h"

namespace lock {

MachineLock::MachineLock(const std::string& name) : name_(name) {}

MachineLock::~MachineLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));  // lets the lock go with it
}

bool MachineLock::Take(std::uint32_t millis) {
  if (held_) return true;
  unavailable_ = false;
  if (handle_ < 0) {
    handle_ = ::open(files::posix::DriveRoot().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle_ < 0) return !(unavailable_ = true);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
  while (::flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) return !(unavailable_ = true);
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  held_ = true;
  return true;
}

}  // namespace lock
