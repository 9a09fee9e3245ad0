#pragma once
// A machine with sample media for runs of setup.exe with switches, logging to C:\\Temp.
#include <string>

#include "install/log.h"
#include "platform/files.h"
#include "startup/startup.h"
#include "tests/fixture.h"

namespace testing_support {

// The log's file, which refuses one name as a name taken by anything is refused, or fails
// every write after the first few.
class FaultyLogFile : public files::OutFile {
 public:
  std::string refused;  // a part of the path refused
  int writesLeft = -1;  // -1: all succeed
  ~FaultyLogFile() override { MODULE11::log::UseFile(nullptr); }
  err::Code Create(const std::string& path, bool mustBeNew) override {
    if (!refused.empty() && path.find(refused) != std::string::npos) return err::kPermissionDenied;
    return OutFile::Create(path, mustBeNew);
  }
  err::Code Write(std::string_view bytes) override {
    if (writesLeft == 0) return err::kDiskFull;
    if (writesLeft > 0) --writesLeft;
    return OutFile::Write(bytes);
  }
};

class SilentMachine : public Machine {
 protected:
  void SetUp() override {
    Machine::SetUp();
    fs::create_directories(OnC("C:\\Temp"));
    WriteSampleMedia({"dll1.dll"});
    WriteMedia("setup.exe", "the installer");
  }
  void TearDown() override {
    MODULE11::log::UseFile(nullptr);
    Machine::TearDown();
  }
  int Run(const std::string& switches) {
    return startup::Main("setup.exe " + switches + " /LOG=C:\\Temp\\setup.log", Program());
  }
  std::string Log() { return Slurp(OnC("C:\\Temp\\setup.log")); }
  // setup's own file, which an install copies as its uninstaller.
  std::string Program() { return "setup.exe"; }
  fs::path Sys(const std::string& name) { return OnC("C:\\Windows\\System\\" + name); }
  bool NothingInstalled() {
    // A link planted as the folder is no folder setup made.
    return !fs::exists(Sys("dll1.dll")) &&
           !fs::is_directory(fs::symlink_status(OnC("C:\\Vellmar2"))) &&
           !fs::exists(media_ / "zip.args");
  }
};

}  // namespace testing_support
