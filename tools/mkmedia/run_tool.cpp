#include "tools/mkmedia/run_tool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace media {

int RunTool(const std::vector<std::string>& argv, const std::string& cwd, std::string& output,
            const std::string& input) {
  output.clear();
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipefd[2], inputfd[2];
  if (pipe(pipefd) != 0) return -1;
  if (pipe(inputfd) != 0) {
    close(pipefd[0]);
    close(pipefd[1]);
    return -1;
  }
  pid_t pid = fork();
  if (pid < 0) {
    for (int fd : {pipefd[0], pipefd[1], inputfd[0], inputfd[1]}) close(fd);
    return -1;
  }
  if (pid == 0) {
    dup2(inputfd[0], 0);
    dup2(pipefd[1], 1);
    dup2(pipefd[1], 2);
    for (int fd : {pipefd[0], pipefd[1], inputfd[0], inputfd[1]}) close(fd);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(pipefd[1]);
  close(inputfd[0]);
  // Small enough for the pipe's buffer, so the write cannot wait on the child's output. A
  // child that ends without reading it is told by its exit status, not by a signal here.
  signal(SIGPIPE, SIG_IGN);
  for (std::size_t done = 0; done < input.size();) {
    ssize_t n = write(inputfd[1], input.data() + done, input.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(inputfd[1]);
  char buf[4096];
  for (ssize_t n; (n = read(pipefd[0], buf, sizeof buf)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    output.append(buf, static_cast<std::size_t>(n));
  }
  close(pipefd[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
  return -1;
}

}  // namespace media
