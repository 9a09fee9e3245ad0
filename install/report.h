#pragma once
// What an install did not manage, for its final report and exit code, and what it placed,
// for its record.
#include <string>
#include <vector>

namespace MODULE11 {

// A file setup put in place.
struct Placed {
  std::string source, target;
  bool existedBefore = false;
  bool shortcut = false;
};

struct Report {
  std::vector<std::string> failedSteps;  // one sentence each
  std::vector<std::string> atRestart;    // targets replaced only when Windows restarts
  std::vector<std::string> keptNewer;    // present files kept for their later version, one
                                         // sentence each
  bool archiveFailed = false;            // could not start, or ended with a failure
  std::vector<Placed> placed;
  bool Complete() const { return failedSteps.empty(); }
};

}  // namespace MODULE11
