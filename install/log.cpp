/*
 * Keeps one log file for the whole run in a single function-local state that every call reaches
 * through The() and File(). Open and OpenDefault create the file and clear the lost flag. Line
 * appends timestamped lines and marks the log lost when a write fails, and Close and Finish report
 * whether anything was lost since the open. UseFile closes the current file before swapping in
 * another.
 */
#include "install/log.h"

#include <chrono>
#include <ctime>

#include "platform/digits.h"
#include "platform/files.h"

namespace MODULE11::log {

namespace {

struct State {
  files::OutFile own;
  // Points at own unless UseFile supplied another file; every write goes through this pointer.
  files::OutFile* file = &own;
  std::string path;
  bool lost = false;  // a line since the log was opened is missing
};

State& The() {
  static State state;
  return state;
}

files::OutFile& File() {
  return *The().file;
}

err::Code Create(const std::string& path, bool mustBeNew) {
  The().lost = false;
  The().path = path;
  return File().Create(path, mustBeNew);
}

std::tm LocalTime(std::time_t t) {
  std::tm out{};
#ifdef _WIN32
  // Both variants fill the caller's struct rather than a shared one.
  localtime_s(&out, &t);
#else
  localtime_r(&t, &out);
#endif
  return out;
}

// "YYYY-MM-DD"
std::string Date(const std::tm& t) {
  // tm_year counts from 1900 and tm_mon from 0, so tm_mon 11 prints as 12.
  return digits::Decimal(t.tm_year + 1900, 4) + "-" + digits::Decimal(t.tm_mon + 1, 2) + "-" +
         digits::Decimal(t.tm_mday, 2);
}

std::string Timestamp() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  const std::tm t = LocalTime(std::chrono::system_clock::to_time_t(now));
  // Only the part below a second is kept: 1234567 ms since the epoch ends in .567.
  return Date(t) + " " + digits::Decimal(t.tm_hour, 2) + ":" + digits::Decimal(t.tm_min, 2) + ":" +
         digits::Decimal(t.tm_sec, 2) + "." + digits::Decimal(ms.count() % 1000, 3);
}

}  // namespace

err::Code Open(const std::string& path) {
  return Create(path, false);
}

err::Code OpenDefault(std::string& path) {
  const std::tm t = LocalTime(std::time(nullptr));
  std::string first;
  err::Code failure = err::kPathFileAccess;
  for (int n = 1; n <= 999; ++n) {
    path = files::TempFolder() + "\\Setup Log " + Date(t) + " #" + digits::Decimal(n, 3) + ".txt";
    const err::Code code = Create(path, true);
    if (code == err::kOk) return code;
    // Only the first failure is kept, so the path and error returned belong to #001.
    if (first.empty()) {
      first = path;
      failure = code;
    }
  }
  path = first;
  return failure;
}

bool IsOpen() {
  return File().IsOpen();
}

const std::string& Path() {
  return The().path;
}

void Line(const std::string& text) {
  if (File().IsOpen() && File().Write(Timestamp() + " " + text + "\r\n") != err::kOk)
    The().lost = true;
}

bool Close() {
  const bool open = File().IsOpen();
  if (open && File().Close() != err::kOk) The().lost = true;
  // A log that was never opened counts as complete.
  return !open || !The().lost;
}

std::string Finish(int exitCode) {
  Line("exit code " + std::to_string(exitCode));
  if (Close()) return {};
  return "The log file " + Path() + " could not be written completely.";
}

void UseFile(files::OutFile* file) {
  File().Close();
  The().file = file ? file : &The().own;
}

}  // namespace MODULE11::log
