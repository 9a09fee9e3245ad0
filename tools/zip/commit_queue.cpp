/*
 * Commits finished OutFiles on worker threads while the caller keeps inflating. Push queues a job
 * under lock_; workers take jobs in order and commit them unlocked, and Finish waits for an empty
 * queue with no worker busy. The first failure is kept; later jobs are skipped and their files
 * discarded.
 */
#include "tools/zip/commit_queue.h"

namespace vzip {

using zipfile::Entry;

CommitQueue::CommitQueue(int threads, std::size_t maxPending) : maxPending_(maxPending) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

CommitQueue::~CommitQueue() {
  {
    std::lock_guard<std::mutex> g(lock_);
    closing_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool CommitQueue::Push(std::unique_ptr<OutFile> file, const Entry& stamp, std::string path) {
  std::unique_lock<std::mutex> g(lock_);
  // busy_ counts toward the limit; the Entry is kept by pointer and must outlive the job.
  changed_.wait(g, [this] { return jobs_.size() + busy_ < maxPending_ || !failure_.empty(); });
  if (!failure_.empty()) return false;  // the file is dropped unplaced
  jobs_.push_back({std::move(file), &stamp, std::move(path)});
  changed_.notify_all();
  return true;
}

std::string CommitQueue::Finish() {
  std::unique_lock<std::mutex> g(lock_);
  changed_.wait(g, [this] { return jobs_.empty() && busy_ == 0; });
  return failure_;
}

void CommitQueue::Work() {
  std::unique_lock<std::mutex> g(lock_);
  while (true) {
    changed_.wait(g, [this] { return !jobs_.empty() || closing_; });
    // A closing worker leaves only once the queue is empty, so the destructor still places every
    // job.
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    ++busy_;
    g.unlock();
    std::string why = failure_.empty() ? job.file->Commit(*job.stamp) : std::string("skipped");
    job.file.reset();  // an unplaced file is removed here
    g.lock();
    --busy_;
    if (!why.empty() && failure_.empty()) failure_ = job.path + "\r\n" + why;
    changed_.notify_all();
  }
}

}  // namespace vzip
