// The log of a run with switches: where it goes, what it refuses, and lines it lost.
#include "install/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <regex>
#include <vector>

#include "platform/scripted/scripted.h"
#include "startup/startup.h"
#include "tests/silent_machine.h"

namespace testing_support {
namespace {

using ::testing::HasSubstr;

class SetupLog : public SilentMachine {};

// A log named through a link, or a file with other names, is refused as one that cannot be
// created: emptying it would empty a file the person starting setup may not write. So is a
// file a standard user owns (made beforehand in a folder where anyone may make files): its
// owner could read and change what setup writes, or make it lead elsewhere.
TEST_F(SetupLog, ALogThatCannotBeCreatedStopsBeforeAnything) {
  struct Case {
    const char* log;
    std::function<void(const fs::path& log, const fs::path& victim)> prepare;
  };
  std::vector<Case> cases = {
      {"C:\\NoFolder\\x.log", nullptr},
      {"C:\\Temp\\x.log", [](const fs::path& l, const fs::path& v) { fs::create_symlink(v, l); }},
      {"C:\\Temp\\x.log", [](const fs::path& l, const fs::path& v) { fs::create_hard_link(v, l); }},
      {"C:\\Temp\\x.log", [](const fs::path& l, const fs::path&) { fs::create_directory(l); }},
  };
  // Only root can give a file to another user; root stands for the administrators.
  if (geteuid() == 0)
    cases.push_back({"C:\\Temp\\x.log", [](const fs::path& l, const fs::path&) {
                       Spit(l, "a user's");
                       ASSERT_EQ(lchown(l.c_str(), 65534, 65534), 0);
                     }});
  const fs::path victim = OnC("C:\\Windows\\System\\victim.dll");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    scripted::Reset();
    fs::remove_all(OnC(c.log));
    Spit(victim, "the victim's bytes");
    if (c.prepare) c.prepare(OnC(c.log), victim);
    EXPECT_EQ(startup::Main(std::string("setup /VERYSILENT /LOG=") + c.log, Program()), 1);
    EXPECT_TRUE(NothingInstalled());
    EXPECT_TRUE(scripted::Messages().empty());
    EXPECT_EQ(startup::Main(std::string("setup /LOG=") + c.log, Program()), 1);
    ASSERT_EQ(scripted::Messages().size(), 1u);
    EXPECT_EQ(scripted::Messages()[0].prompt,
              std::string("Could not create the log file ") + c.log + ".");
    EXPECT_EQ(Slurp(victim), "the victim's bytes");
  }
}

TEST_F(SetupLog, TheDefaultLogTakesTheFirstFreeNumber) {
  EXPECT_EQ(startup::Main("setup /VERYSILENT /LOG", Program()), 0);
  EXPECT_EQ(startup::Main("setup /VERYSILENT /LOG", Program()), 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(OnC("C:\\Temp")))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(Setup Log \d{4}-\d\d-\d\d #001\.txt)")))
      << names[0];
  EXPECT_TRUE(std::regex_match(names[1], std::regex(R"(Setup Log \d{4}-\d\d-\d\d #002\.txt)")))
      << names[1];
}

// In a temporary folder others share, anything may hold the first name: the next is taken.
TEST_F(SetupLog, ADefaultNameTakenByAnythingIsSkipped) {
  const fs::path victim = OnC("C:\\Windows\\System\\victim.dll");
  const fs::path first = OnC("C:\\Temp") / "first";  // renamed to #001's name
  const std::function<void()> squats[] = {
      [&] { fs::create_directory(first); }, [&] { fs::create_symlink(victim, first); },
      [&] { fs::create_symlink(OnC("C:\\NoFolder\\x"), first); },
      nullptr,  // a name Windows refuses to create, as one another user holds
  };
  int row = 0;
  for (const auto& squat : squats) {
    SCOPED_TRACE(row++);
    fs::remove_all(OnC("C:\\Temp"));
    fs::create_directories(OnC("C:\\Temp"));
    Spit(victim, "the victim's bytes");
    FaultyLogFile file;
    MODULE11::log::UseFile(&file);
    if (squat) {
      squat();
      const std::time_t now = std::time(nullptr);
      char name[64];
      std::strftime(name, sizeof name, "Setup Log %Y-%m-%d #001.txt", std::localtime(&now));
      fs::rename(first, OnC("C:\\Temp") / name);
    } else {
      file.refused = " #001.txt";
    }
    EXPECT_EQ(startup::Main("setup /VERYSILENT /LOG", Program()), 0);
    EXPECT_THAT(MODULE11::log::Path(), ::testing::EndsWith(" #002.txt"));
    EXPECT_THAT(Slurp(OnC(MODULE11::log::Path())), HasSubstr("exit code 0"));
    EXPECT_EQ(Slurp(victim), "the victim's bytes");
  }
}

// Lines a run could not write are told once, as its last words; the exit code stays.
TEST_F(SetupLog, ALogThatLostLinesSaysSoOnceAtTheEnd) {
  struct Case {
    const char* switches;
    int writes;  // that succeed; -1: all
    int code;
    bool box;
    bool error;  // a line on standard error
  };
  const Case cases[] = {
      {"/VERYSILENT", -1, 0, false, false},
      {"/VERYSILENT", 3, 0, false, true},
      {"/SILENT", 0, 0, false, true},
      {"", -1, 2, false, false},
      {"", 3, 2, true, false},
  };
  const std::string told = "The log file C:\\Temp\\setup.log could not be written completely.";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.switches) + " " + std::to_string(c.writes));
    scripted::Reset();
    FaultyLogFile file;
    file.writesLeft = c.writes;
    MODULE11::log::UseFile(&file);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run(c.switches), c.code);
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(error, c.error ? told + "\n" : "");
    ASSERT_EQ(scripted::Messages().size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(scripted::Messages()[0].prompt, told);
    }
  }
}

// A run with windows ends by quitting from a window: told there as well.
TEST_F(SetupLog, AWindowThatEndsTheRunTellsOfLostLines) {
  FaultyLogFile file;
  file.writesLeft = 3;
  MODULE11::log::UseFile(&file);
  EXPECT_EQ(startup::Main("setup /LOG=C:\\Temp\\setup.log", Program()), 2);
  ASSERT_EQ(scripted::Messages().size(), 1u);
  // The first run closed the log; this one loses lines again.
  ASSERT_EQ(MODULE11::log::Open("C:\\Temp\\setup.log"), err::kOk);
  auto setup = scripted::Find("setup");
  ASSERT_TRUE(setup);
  EXPECT_TRUE(scripted::RunUntilQuit([&] { scripted::Click(*setup, "Command2"); }));  // Cancel
  EXPECT_EQ(scripted::QuitExitCode(), 2);
  ASSERT_EQ(scripted::Messages().size(), 2u);
  EXPECT_EQ(scripted::Messages()[1].prompt,
            "The log file C:\\Temp\\setup.log could not be written completely.");
}

}  // namespace
}  // namespace testing_support
