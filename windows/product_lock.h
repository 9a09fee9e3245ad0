#pragma once
// One setup of a product at a time: an install or uninstall holds the product's lock from
// before it reads the record until it has written it.
#include <cstdint>
#include <string>

#include "platform/lock.h"

namespace windows {

// "Global\" and the key of the product's entry (which holds no backslash).
std::string ProductLockName(const std::string& key);

// Takes `held`, the lock of `product`. When another setup holds it, says so (a box, or a line
// in the log when silent) and waits: a silent run at most `silentWait` milliseconds. False
// when it could not be had.
bool WaitForProduct(lock::MachineLock& held, const std::string& product, bool silent,
                    std::uint32_t silentWait);

}  // namespace windows
