/*
 * Starts programs from the current directory with fork and execv, and reports facts about the
 * running process. Each start splits the command line into an argv and forks with a close-on-exec
 * pipe. When execv fails, the forked side writes errno into the pipe; when it succeeds, the pipe
 * closes and the parent reads end of file. StartFromCurrentDir forks twice so the program runs
 * detached, while RunFromCurrentDir forks once and waits.
 */
#include <fcntl.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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
  // Splits on any run of whitespace, with no quoting; the first word becomes argv[0].
  std::vector<std::string> words;
  std::istringstream in(commandLine);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The pointers point into `words`, which must outlive the result unchanged; execv needs the
// closing null.
std::vector<char*> Argv(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}

// True only when exactly sizeof value bytes arrived; end of file or a short read gives false, and
// reads interrupted by a signal are retried.
template <class T>
bool ReadWhole(int fd, T& value) {
  ssize_t n;
  while ((n = read(fd, &value, sizeof value)) < 0 && errno == EINTR) {
  }
  return n == static_cast<ssize_t>(sizeof value);
}

// Runs the media folder's program in this (forked) process; if it cannot, tells why through
// `report` and ends.
[[noreturn]] void Exec(const std::string& path, std::vector<char*>& argv, int report) {
  execv(path.c_str(), argv.data());
  int e = errno;
  (void)!write(report, &e, sizeof e);
  // _exit, not exit, so the forked copy runs no atexit handlers and flushes none of the parent's
  // stdio buffers.
  _exit(127);
}

// Forks with a close-on-exec pipe; the child runs `inChild` with the pipe's writing end. The
// parent gets the child's pid (-1 when none) and the reading end.
template <class F>
pid_t Fork(int& report, F inChild) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  const pid_t child = fork();
  // `inChild` must not return: both callers end it through execv or _exit.
  if (child == 0) inChild(ends[1]);
  // The parent closes its writing end, so once the child's copies close, reads see end of file.
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    return -1;
  }
  report = ends[0];
  return child;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

err::Code StartFromCurrentDir(const std::string& program, const std::string& commandLine,
                              Started* started) {
  std::vector<std::string> words = Words(commandLine);
  if (words.empty()) return err::kInvalidCall;
  std::vector<char*> argv = Argv(words);
  const std::string path = "./" + program;  // made before the fork: the child only execs
  int report = -1;
  const pid_t child = Fork(report, [&](int write) {
    // The grandchild runs on its own, so nobody has to wait for it.
    setsid();
    // The child writes the grandchild's pid (-1 when fork failed) and exits; the grandchild writes
    // only on an exec failure.
    pid_t grandchild = fork();
    if (grandchild == 0) Exec(path, argv, write);
    (void)!::write(write, &grandchild, sizeof grandchild);
    _exit(0);
  });
  if (child < 0) return err::kCannotStart;
  WaitFor(child);
  pid_t pid = -1;
  int e = 0;
  const bool gotPid = ReadWhole(report, pid);
  // With the child gone, only the grandchild can still write, so this read blocks until its exec
  // closes the pipe or sends errno.
  const bool failed = gotPid && ReadWhole(report, e);
  close(report);
  if (!gotPid || pid < 0) return err::kCannotStart;
  if (failed) return StartCode(e);
  if (started) started->pid = static_cast<unsigned long>(pid);
  return err::kOk;
}

err::Code RunFromCurrentDir(const std::string& program, const std::string& commandLine, bool,
                            Started& started) {
  std::vector<std::string> words = Words(commandLine);
  if (words.empty()) return err::kInvalidCall;
  std::vector<char*> argv = Argv(words);
  const std::string path = "./" + program;
  int report = -1;
  const pid_t child = Fork(report, [&](int write) { Exec(path, argv, write); });
  if (child < 0) return err::kCannotStart;
  int e = 0;
  // Blocks until execv succeeds and closes the pipe (false) or the child sends errno (true); only
  // then is the child waited for.
  const bool failed = ReadWhole(report, e);
  close(report);
  const int status = WaitFor(child);
  if (failed) return StartCode(e);
  started.pid = static_cast<unsigned long>(child);
  // A program killed by a signal reports 128 plus the signal, e.g. 128 + 9 = 137 for SIGKILL.
  started.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return err::kOk;
}

std::string CommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // /proc/self/cmdline ends each argument with a NUL, e.g. "setup\0/S\0", which becomes "setup
  // /S".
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

void WriteStandardOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void WriteStandardError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace process
