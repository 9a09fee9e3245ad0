// Faults during a copy on the POSIX layer: the target is always its old or its new content.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "install/actions.h"
#include "platform/files.h"
#include "platform/scripted/scripted.h"
#include "tests/fixture.h"
#include "windows/prompts.h"

namespace testing_support {
namespace {

class CopyFaults : public Machine {
 protected:
  fs::path Sys(const std::string& name) { return OnC("C:\\Windows\\System\\" + name); }
  std::vector<std::string> SysNames() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(Sys(""))) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Runs fn in a child process and returns its wait status.
  static int InChild(const std::function<int()>& fn) {
    pid_t pid = fork();
    if (pid == 0) _exit(fn());
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
};

TEST_F(CopyFaults, WriteFailureMidwayLeavesTheOldTargetAndNoTemporaryFile) {
  WriteMedia("big.dll", std::string(4 << 20, 'n'));
  Spit(Sys("big.dll"), "old");
  // A file size limit makes the device refuse writes past 1 MiB, as a full disk would.
  int status = InChild([] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1 << 20, 1 << 20};
    setrlimit(RLIMIT_FSIZE, &limit);
    return files::CopyFile("big.dll", "C:\\Windows\\System\\big.dll");
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_EQ(Slurp(Sys("big.dll")), "old");
  EXPECT_EQ(SysNames(), std::vector<std::string>{"big.dll"});
}

TEST_F(CopyFaults, KilledMidwayLeavesTheTargetWhole) {
  const std::string big(256 << 20, 'n');
  WriteMedia("big.dll", big);
  Spit(Sys("big.dll"), "old");
  pid_t pid = fork();
  if (pid == 0) _exit(files::CopyFile("big.dll", "C:\\Windows\\System\\big.dll"));
  // Kill the copy once its temporary file has started to fill.
  for (int i = 0; i < 2000 && SysNames().size() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  const std::string now = Slurp(Sys("big.dll"));
  EXPECT_TRUE(now == "old" || now == big) << "target has " << now.size() << " bytes";
}

TEST_F(CopyFaults, SourceCutShortMidwayNeverReachesTheTarget) {
  const std::string big(256 << 20, 'n');
  WriteMedia("big.dll", big);
  Spit(Sys("big.dll"), "old");
  // Another process cuts the source to 1 MiB while the copy is under way.
  const std::string source = (media_ / "big.dll").string();
  pid_t pid = fork();
  if (pid == 0) {
    usleep(20000);
    _exit(truncate(source.c_str(), 1 << 20) == 0 ? 0 : 1);
  }
  const err::Code code = files::CopyFile("big.dll", "C:\\Windows\\System\\big.dll");
  waitpid(pid, nullptr, 0);
  const std::string now = Slurp(Sys("big.dll"));
  if (code == err::kOk)
    EXPECT_TRUE(now == big || now == big.substr(0, 1 << 20)) << now.size() << " bytes";
  else
    EXPECT_EQ(now, "old");
  EXPECT_EQ(SysNames(), std::vector<std::string>{"big.dll"});
}

TEST_F(CopyFaults, ARefusedTargetIsReportedAtTheEnd) {
  WriteMedia("ro.dll", "new");
  Spit(Sys("ro.dll"), "old");
  fs::permissions(Sys("ro.dll"), fs::perms::owner_read);
  state_.AnswerYesToAll = 1;
  MODULE11::Report report;
  windows::WindowPrompts prompts;
  MODULE11::CopyWithPrompt(state_, "ro.dll", "C:\\Windows\\System\\ro.dll", prompts, report);
  EXPECT_EQ(Slurp(Sys("ro.dll")), "old");
  EXPECT_EQ(report.failedSteps,
            std::vector<std::string>{
                "Could not copy ro.dll to C:\\Windows\\System\\ro.dll (read-only)."});
  EXPECT_EQ(SysNames(), std::vector<std::string>{"ro.dll"});
}

TEST_F(CopyFaults, MemoryDoesNotGrowWithFileSize) {
  WriteMedia("huge.dll", std::string(192 << 20, 'h'));
  int status = InChild([] {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    if (files::CopyFile("huge.dll", "C:\\Windows\\System\\huge.dll") != err::kOk) return 2;
    getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is in KiB; the copy streams through one small buffer.
    return after.ru_maxrss - before.ru_maxrss < 32 * 1024 ? 0 : 1;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(fs::file_size(Sys("huge.dll")), 192u << 20);
}

}  // namespace
}  // namespace testing_support
