// One setup of a product at a time: a second one waits for the first, and a silent one gives
// up after its wait, on the POSIX file layer.
#include "windows/product_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/lock.h"
#include "startup/startup.h"
#include "tests/uninstall_fixture.h"
#include "uninstall/record.h"

namespace testing_support {
namespace {

using ::testing::HasSubstr;

TEST_F(Uninstall, ASilentRunWaitsForAnotherSetupOfTheProductThenGivesUp) {
  ASSERT_EQ(Install(), 0);
  fs::remove(Sys("dll2.dll"));
  lock::MachineLock other(windows::ProductLockName(kKey));
  ASSERT_TRUE(other.Take(0));

  EXPECT_EQ(startup::Main("setup.exe /VERYSILENT /LOG=C:\\Windows\\setup.log", "setup.exe", 0), 1);
  EXPECT_THAT(Slurp(OnC("C:\\Windows\\setup.log")),
              HasSubstr(std::string("Another setup of ") + kKey + " is running."));
  EXPECT_FALSE(fs::exists(Sys("dll2.dll")));
  EXPECT_EQ(startup::Main(std::string(kUninstaller) + " /VERYSILENT", kUninstaller, 0), 1);
  EXPECT_TRUE(fs::exists(Sys("dll1.dll")));
  EXPECT_TRUE(fs::exists(OnC(kRecord)));
}

// Each install reads, merges and writes a record long enough to take a while: run at once,
// neither may lose what the other wrote.
TEST_F(Uninstall, TwoSilentInstallsAtOnceBothEndRecorded) {
  ASSERT_EQ(Install(), 0);
  uninstall::InstallRecord record = Record();
  for (int i = 0; i < 100000; ++i)
    record.productFiles.push_back(
        {"data\\item-" + std::to_string(i) + ".dat", 1, "utc:1765600000"});
  WriteSealed(record);

  const std::vector<std::string> runs = {"/VERYSILENT /NORESTART", "/VERYSILENT /OVERWRITE"};
  std::vector<pid_t> children;
  for (const std::string& switches : runs) {
    const pid_t pid = fork();
    if (pid == 0) _exit(Install(switches));
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const uninstall::InstallRecord after = Record();
  EXPECT_EQ(after.switches.size(), 3u);  // the first install's and both of these
  for (const std::string& switches : runs)
    EXPECT_THAT(after.switches, ::testing::Contains(switches));
  EXPECT_GE(after.productFiles.size(), 100000u);
}

}  // namespace
}  // namespace testing_support
