#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <vector>

#include "platform/errors.h"
#include "platform/process.h"

namespace process {

namespace {

err::Code StartCode(int e) {
  return e == ENOENT ? err::kFileNotFound : err::kCannotStart;
}

}  // namespace

err::Code StartFromCurrentDir(const std::string& program, const std::string& commandLine) {
  const std::string path = "./" + program;  // the media folder only, never the search path
  std::vector<std::string> words;
  std::istringstream in(commandLine);
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) return err::kInvalidCall;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return err::kCannotStart;
  pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return err::kCannotStart;
  }
  if (child == 0) {
    // The grandchild runs on its own, so nobody has to wait for it.
    setsid();
    if (fork() == 0) {
      execv(path.c_str(), argv.data());
      int e = errno;
      (void)!write(report[1], &e, sizeof e);
      _exit(127);
    }
    _exit(0);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int e = 0;
  ssize_t n;
  while ((n = read(report[0], &e, sizeof e)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  return n == static_cast<ssize_t>(sizeof e) ? StartCode(e) : err::kOk;
}

}  // namespace process
