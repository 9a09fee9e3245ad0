// One setup of a product at a time: a silent second one ends at once with 1618, which
// deployment tools retry, on the POSIX file layer.
#include "install/product_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/lock.h"
#include "startup/startup.h"
#include "tests/flow.h"
#include "tests/uninstall_fixture.h"
#include "uninstall/record.h"
#include "uninstall/registration.h"

namespace testing_support {
namespace {

class ProductLock : public Uninstall {};

using ::testing::HasSubstr;

TEST_F(ProductLock, ASilentRunFindingAnotherSetupOfTheProductEndsWith1618) {
  ASSERT_EQ(Install(), 0);
  fs::remove(Sys("dll2.dll"));
  lock::MachineLock other(MODULE11::ProductLockName(kKey));
  ASSERT_TRUE(other.Take(0));

  EXPECT_EQ(startup::Main("setup.exe /VERYSILENT /LOG=C:\\Windows\\setup.log", "setup.exe", 0),
            1618);
  EXPECT_THAT(Slurp(OnC("C:\\Windows\\setup.log")),
              HasSubstr(std::string("Another setup of ") + kKey + " is running."));
  EXPECT_FALSE(fs::exists(Sys("dll2.dll")));
  EXPECT_EQ(startup::Main(std::string(kUninstaller) + " /VERYSILENT", kUninstaller, 0), 1618);
  EXPECT_TRUE(fs::exists(Sys("dll1.dll")));
  EXPECT_TRUE(fs::exists(OnC(kRecord)));
}

// Each install reads, merges and writes a record long enough to take a while. A second silent
// install started meanwhile ends at once with 1618 and changes nothing; the first loses
// nothing, and one run afterwards installs again.
TEST_F(ProductLock, TwoSilentInstallsAtOnceOneEnds1618) {
  ASSERT_EQ(Install(), 0);
  uninstall::InstallRecord record = Record();
  for (int i = 0; i < 100000; ++i)
    record.productFiles.push_back(
        {"data\\item-" + std::to_string(i) + ".dat", 1, "utc:1765600000"});
  WriteSealed(record);

  const pid_t first = fork();
  if (first == 0) _exit(Install("/VERYSILENT /NORESTART"));
  // Until the first holds the product's lock, this one can take it.
  for (;;) {
    lock::MachineLock probe(MODULE11::ProductLockName(kKey));
    if (!probe.Take(0)) break;
  }
  const pid_t second = fork();
  if (second == 0) _exit(startup::Main("setup.exe /VERYSILENT /OVERWRITE", "setup.exe", 0));
  int status = 0;
  ASSERT_EQ(waitpid(second, &status, 0), second);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1618 % 256) << status;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  uninstall::InstallRecord after = Record();
  EXPECT_EQ(after.switches,
            (std::vector<std::string>{record.switches.front(), "/VERYSILENT /NORESTART"}));
  EXPECT_GE(after.productFiles.size(), 100000u);
  EXPECT_EQ(Install("/VERYSILENT /OVERWRITE"), 0);
  EXPECT_THAT(Record().switches, ::testing::Contains("/VERYSILENT /OVERWRITE"));
}

// Install! while another setup runs: a Retry/Cancel box instead of a wait, Retry tries again,
// Cancel leaves the form as typed and nothing changed; once the other ends, Install! installs.
TEST_F(ProductLock, InstallWhileAnotherSetupRunsOffersRetryAndCancel) {
  uninstall::ProductRegistration registration("setup.exe", "");
  session_.run.registration = &registration;
  auto form = OpenDirectoriesForm(session_);
  form->SetText("sysdir", "C:\\Windows\\System");
  {
    lock::MachineLock other(MODULE11::ProductLockName(kKey));
    ASSERT_TRUE(other.Take(0));
    scripted::AnswerNext(ui::Answer::Retry);
    scripted::AnswerNext(ui::Answer::Cancel);
    EXPECT_FALSE(scripted::RunUntilQuit([&] { scripted::Click(*form, "Command1"); }));
    ASSERT_EQ(scripted::Messages().size(), 2u);
    for (const scripted::MessageRecord& m : scripted::Messages()) {
      EXPECT_EQ(m.buttons, ui::Buttons::RetryCancel);
      EXPECT_THAT(m.prompt, HasSubstr("is running."));
    }
    EXPECT_EQ(form->Text("sysdir"), "C:\\Windows\\System");
    EXPECT_FALSE(fs::exists(Sys("dll1.dll")));
    EXPECT_FALSE(fs::exists(OnC(kRecord)));
  }
  scripted::AnswerNext(ui::Answer::Yes);  // the confirmation
  EXPECT_TRUE(scripted::RunUntilQuit([&] { scripted::Click(*form, "Command1"); }));
  EXPECT_TRUE(fs::exists(Sys("dll1.dll")));
  EXPECT_TRUE(fs::exists(OnC(kRecord)));
}

}  // namespace
}  // namespace testing_support
