#include <fcntl.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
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

namespace {

// The command line's words as argv; the media folder's program, never the search path.
std::vector<std::string> Words(const std::string& commandLine) {
  std::vector<std::string> words;
  std::istringstream in(commandLine);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::vector<char*> Argv(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}

template <class T>
bool ReadWhole(int fd, T& value) {
  ssize_t n;
  while ((n = read(fd, &value, sizeof value)) < 0 && errno == EINTR) {
  }
  return n == static_cast<ssize_t>(sizeof value);
}

}  // namespace

err::Code StartFromCurrentDir(const std::string& program, const std::string& commandLine,
                              Started* started) {
  const std::string path = "./" + program;
  std::vector<std::string> words = Words(commandLine);
  if (words.empty()) return err::kInvalidCall;
  std::vector<char*> argv = Argv(words);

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
    pid_t grandchild = fork();
    if (grandchild == 0) {
      execv(path.c_str(), argv.data());
      int e = errno;
      (void)!write(report[1], &e, sizeof e);
      _exit(127);
    }
    (void)!write(report[1], &grandchild, sizeof grandchild);
    _exit(0);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  pid_t pid = -1;
  int e = 0;
  const bool gotPid = ReadWhole(report[0], pid);
  const bool failed = gotPid && ReadWhole(report[0], e);
  close(report[0]);
  if (!gotPid || pid < 0) return err::kCannotStart;
  if (failed) return StartCode(e);
  if (started) started->pid = static_cast<unsigned long>(pid);
  return err::kOk;
}

err::Code RunFromCurrentDir(const std::string& program, const std::string& commandLine, bool,
                            Started& started) {
  const std::string path = "./" + program;
  std::vector<std::string> words = Words(commandLine);
  if (words.empty()) return err::kInvalidCall;
  std::vector<char*> argv = Argv(words);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return err::kCannotStart;
  pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return err::kCannotStart;
  }
  if (child == 0) {
    execv(path.c_str(), argv.data());
    int e = errno;
    (void)!write(report[1], &e, sizeof e);
    _exit(127);
  }
  close(report[1]);
  int e = 0;
  const bool failed = ReadWhole(report[0], e);
  close(report[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (failed) return StartCode(e);
  started.pid = static_cast<unsigned long>(child);
  started.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return err::kOk;
}

std::string CommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!all.empty() && all.back() == '\0') all.pop_back();
  for (char& c : all)
    if (c == '\0') c = ' ';
  return all;
}

std::string ProgramPath() {
  std::string buf(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
  buf.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return buf;
}

std::string SystemDescription() {
  utsname u{};
  if (uname(&u) != 0) return "POSIX (version unknown)";
  return std::string(u.sysname) + " " + u.release;
}

}  // namespace process
