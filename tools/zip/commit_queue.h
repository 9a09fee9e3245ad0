#pragma once
// Places finished files (flush, timestamp, move into place) on a few threads while the next
// ones are inflated. A flush waits for the disk far longer than the data took to write, and
// flushes issued together are committed together by the file system.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/zip/extract.h"

namespace vzip {

class CommitQueue {
 public:
  explicit CommitQueue(int threads = 4, std::size_t maxPending = 16);
  ~CommitQueue();  // places what was handed over, then ends its threads

  // Hands a whole, checked file over; blocks while maxPending wait. False once a placement
  // failed: the caller stops and asks Finish why.
  bool Push(std::unique_ptr<OutFile> file, const zipfile::Entry& stamp, std::string path);

  // Waits until every file handed over is placed; the first failure as "path\r\nreason",
  // or empty.
  std::string Finish();

 private:
  struct Job {
    std::unique_ptr<OutFile> file;
    const zipfile::Entry* stamp;
    std::string path;
  };
  void Work();

  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::size_t busy_ = 0, maxPending_;
  bool closing_ = false;
  std::string failure_;
  std::vector<std::thread> threads_;
};

}  // namespace vzip
