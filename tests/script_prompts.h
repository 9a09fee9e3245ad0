#pragma once
// Answers the install's questions from a script and keeps what it was asked, for tests that
// run the install steps with no window at all.
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "install/prompts.h"

namespace testing_support {

class ScriptPrompts : public MODULE11::Prompts {
 public:
  bool confirm = true;
  std::deque<MODULE11::Overwrite> overwrites;  // one per present file, in order
  std::vector<std::string> asked;              // every prompt, in order
  std::vector<MODULE11::Report> reports;
  std::deque<bool> retries;  // one per time another setup holds the lock; none: give up

  bool ConfirmDirectories(const std::string& prompt) override {
    asked.push_back(prompt);
    return confirm;
  }
  MODULE11::Overwrite AskOverwrite(const std::string& message) override {
    asked.push_back(message);
    if (overwrites.empty()) throw std::logic_error("unexpected overwrite question: " + message);
    MODULE11::Overwrite answer = overwrites.front();
    overwrites.pop_front();
    return answer;
  }
  void ArchiveNotice(const std::string& prompt) override { asked.push_back(prompt); }
  void FinalReport(const MODULE11::Report& report) override { reports.push_back(report); }
  bool RetryWhenBusy(const std::string& text) override {
    asked.push_back(text);
    if (retries.empty()) return false;
    const bool retry = retries.front();
    retries.pop_front();
    return retry;
  }
  std::string Answerer() const override { return "the test script"; }
};

}  // namespace testing_support
