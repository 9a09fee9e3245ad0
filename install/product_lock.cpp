#include "install/product_lock.h"

#include "install/log.h"
#include "platform/sha256.h"
#include "platform/winnames.h"

namespace MODULE11 {

std::string ProductLockName(const std::string& key) {
  // Keys compare as Windows compares names, may be long and hold any character but a
  // backslash: the digest is a file name that each key has alone.
  return sha256::Hex(winnames::Folded(key));
}

std::string SetupRunningText(const std::string& product) {
  return "Another setup of " + product + " is running.";
}

std::string LockUnavailableText(const std::string& product) {
  return "Setup could not take the lock that keeps two setups of " + product +
         " apart, so it did nothing. Run it as an administrator.";
}

LockTaken TakeProductLock(lock::MachineLock& held, const std::string& product, std::uint32_t wait,
                          const std::function<bool(const std::string& text)>& retry) {
  for (;;) {
    if (held.Take(wait)) return LockTaken::Yes;
    if (held.Unavailable()) {
      log::Line(LockUnavailableText(product));
      return LockTaken::Unavailable;
    }
    log::Line(SetupRunningText(product));
    if (!retry(SetupRunningText(product))) return LockTaken::Busy;
    log::Line("trying again");
  }
}

}  // namespace MODULE11
