#pragma once
// A lock shared by every process on the machine, named: two setups of one product never
// read, merge and write its record at the same time.
#include <cstdint>
#include <string>

namespace lock {

class MachineLock {
 public:
  // `name` is a plain file name; the lock is not taken yet. On Windows it is the file
  // `%ProgramData%\SetupData\locks\<name>.lock`, which only administrators can open.
  explicit MachineLock(const std::string& name);
  ~MachineLock();  // lets it go, when taken
  MachineLock(const MachineLock&) = delete;
  MachineLock& operator=(const MachineLock&) = delete;

  // Takes it, waiting at most `millis` for the process that holds it; false when it is still
  // held then, or cannot be had at all (Unavailable). A holder that ended without letting go
  // leaves it free.
  bool Take(std::uint32_t millis);
  // The last Take failed for a reason other than another holder: no right to it, an error.
  bool Unavailable() const { return unavailable_; }

 private:
  std::string name_;
  std::intptr_t handle_ = -1;
  bool held_ = false;
  bool unavailable_ = false;
};

}  // namespace lock
