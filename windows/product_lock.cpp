/*
 * Names a product's machine-wide lock and takes it. When another setup of the product holds the
 * lock, an interactive run shows a box and waits with no limit, while a silent run logs and waits
 * for a bounded time.
 */
#include "windows/product_lock.h"

#include "install/log.h"
#include "platform/ui.h"

namespace windows {

std::string ProductLockName(const std::string& key) {
  return "Global\\" + key;
}

bool WaitForProduct(lock::MachineLock& held, const std::string& product, bool silent,
                    std::uint32_t silentWait) {
  namespace log = MODULE11::log;
  // A zero wait tests the lock without blocking; when it is free, it returns at once with no
  // message.
  if (held.Take(0)) return true;
  const std::string busy = "Another setup of " + product + " is running.";
  if (!silent) {
    ui::MsgBox(busy + " Setup waits until it has finished.");
    return held.Take(lock::MachineLock::kForever);
  }
  // silentWait is in milliseconds: 90000 logs "at most 90 seconds", and 1500 rounds down to 1.
  log::Line(busy + " Waiting for it to finish, at most " + std::to_string(silentWait / 1000) +
            " seconds.");
  if (held.Take(silentWait)) return true;
  log::Line(busy + " It did not finish in time; nothing was done.");
  return false;
}

}  // namespace windows
