// The install steps on their own, with the questions answered from a script: no window opens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "install/install.h"
#include "install/messages.h"
#include "install/setupinf.h"
#include "platform/scripted/scripted.h"
#include "tests/fixture.h"
#include "tests/script_prompts.h"

namespace testing_support {
namespace {

using MODULE11::Ending;
using MODULE11::Overwrite;
using ::testing::ElementsAre;

// Each test starts with media holding a.dll, b.dll and c.dll, and with the setup information
// already read into state_; questions go to prompts_, which answers from its lists and records
// what it was asked.
class InstallSteps : public Machine {
 protected:
  void SetUp() override {
    Machine::SetUp();
    WriteSampleMedia({"a.dll", "b.dll", "c.dll"});
    // A failed read is fatal in SetUp, so no test body runs on an unread state.
    ASSERT_EQ(MODULE11::ReadSetupInf(state_), err::kOk);
  }
  fs::path Sys(const std::string& name) { return OnC("C:\\Windows\\System\\" + name); }
  Ending Install(const std::string& sysdir, const std::string& dest) {
    // No extra switches are passed, and only the ending of the result is kept.
    return MODULE11::Install(state_, sysdir, dest, {}, prompts_).ending;
  }
  ScriptPrompts prompts_;
};

TEST_F(InstallSteps, AnswersDecideEachPresentFileAndNoWindowOpens) {
  for (const char* n : {"a.dll", "b.dll", "c.dll"}) Spit(Sys(n), "old");
  Spit(OnC("C:\\windows\\desktop\\Vellmar2.lnk"), "old link");
  // Answers are used in order: a.dll gets No and keeps its old bytes, b.dll gets Yes to All, and
  // c.dll is then replaced without a question.
  prompts_.overwrites = {Overwrite::No, Overwrite::YesToAll};
  // The leading space and the missing final backslash in the system folder come back trimmed and
  // completed in the confirmation checked below.
  EXPECT_EQ(Install(" C:\\Windows\\System", "C:\\Vellmar2\\"), Ending::Installed);

  EXPECT_EQ(Slurp(Sys("a.dll")), "old");
  EXPECT_EQ(Slurp(Sys("b.dll")), "new b.dll");
  EXPECT_EQ(Slurp(Sys("c.dll")), "new c.dll");  // no question after Yes to All
  EXPECT_EQ(Slurp(OnC("C:\\windows\\desktop\\Vellmar2.lnk")), "link one");
  EXPECT_THAT(
      prompts_.asked,
      ElementsAre(MODULE11::messages::Confirmation("C:\\Windows\\System\\", "C:\\Vellmar2\\"),
                  MODULE11::messages::FileExists("a.dll"), MODULE11::messages::FileExists("b.dll"),
                  MODULE11::messages::ArchiveNotice()));
  ASSERT_EQ(prompts_.reports.size(), 1u);
  EXPECT_TRUE(prompts_.reports[0].Complete());
  EXPECT_EQ(state_.AnswerYesToAll, 1);
  EXPECT_TRUE(scripted::Events().empty());
  EXPECT_TRUE(scripted::Messages().empty());
}

TEST_F(InstallSteps, EveryEarlyEndInstallsNothing) {
  struct Case {
    std::string sysdir, dest;
    bool confirm;
    Ending ending;
  };
  const Case cases[] = {
      {"  ", "C:\\Vellmar2\\", true, Ending::SystemDirMissing},
      {"C:\\Windows\\System\\", "", true, Ending::InstallDirMissing},
      {"C:\\Windows\\System\\", "C:\\Vellmar2\\", false, Ending::NotConfirmed},
      {"C:\\Windows\\System\\", "C:\\No\\Such\\", true, Ending::BadDirectory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sysdir + " | " + c.dest);
    prompts_.confirm = c.confirm;
    EXPECT_EQ(Install(c.sysdir, c.dest), c.ending);
    EXPECT_FALSE(fs::exists(Sys("a.dll")));
    EXPECT_FALSE(fs::exists(OnC("C:\\Vellmar2")));
    // prompts_ is shared by every case, so an empty list here shows that no case reached a report.
    EXPECT_TRUE(prompts_.reports.empty());
  }
}

}  // namespace
}  // namespace testing_support
