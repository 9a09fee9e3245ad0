#include "install/log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/files.h"

namespace MODULE11::log {

namespace {

files::OutFile& File() {
  static files::OutFile file;
  return file;
}

std::tm LocalTime(std::time_t t) {
  std::tm out{};
#ifdef _WIN32
  localtime_s(&out, &t);
#else
  localtime_r(&t, &out);
#endif
  return out;
}

std::string Timestamp() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  const std::tm t = LocalTime(std::chrono::system_clock::to_time_t(now));
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                static_cast<int>(ms.count() % 1000));
  return text;
}

}  // namespace

err::Code Open(const std::string& path) {
  return File().Create(path, false);
}

err::Code OpenDefault(std::string& path) {
  const std::tm t = LocalTime(std::time(nullptr));
  for (int n = 1; n <= 999; ++n) {
    char leaf[64];
    std::snprintf(leaf, sizeof leaf, "Setup Log %04d-%02d-%02d #%03d.txt", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, n);
    path = files::TempFolder() + "\\" + leaf;
    const err::Code code = File().Create(path, true);
    if (code != err::kPathFileAccess) return code;  // taken: try the next number
  }
  return err::kPathFileAccess;
}

bool IsOpen() {
  return File().IsOpen();
}

// A line that cannot be written is lost, never the install: the log only watches.
void Line(const std::string& text) {
  if (File().IsOpen()) (void)File().Write(Timestamp() + " " + text + "\r\n");
}

void Close() {
  File().Close();
}

}  // namespace MODULE11::log
