#pragma once
// One setup of a product at a time: an install or uninstall holds the product's lock from
// before it reads the record until it has written it.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/lock.h"

namespace MODULE11 {

// The lock of the product whose entry has this key (which holds no backslash): the SHA-256 of
// the key in Windows' case fold, in hex.
std::string ProductLockName(const std::string& key);

enum class LockTaken { Yes, Busy, Unavailable };

// "Another setup of <product> is running." and what to do about it.
std::string SetupRunningText(const std::string& product);
// The lock could not be had for a reason other than another setup.
std::string LockUnavailableText(const std::string& product);

// Takes `held`, the lock of `product`, waiting at most `wait` milliseconds for another setup
// that holds it. While it is still held, `retry` is asked whether to try again (a person
// may wait for the other setup and say so); a run nobody watches answers no. Busy, or
// Unavailable when it cannot be had at all, is logged.
LockTaken TakeProductLock(lock::MachineLock& held, const std::string& product, std::uint32_t wait,
                          const std::function<bool(const std::string& text)>& retry);

}  // namespace MODULE11
