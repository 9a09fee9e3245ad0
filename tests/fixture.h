#pragma once
// A throw-away machine for one test: drive C: in a temporary folder with the classic
// system and desktop folders, and an installation media folder as current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "windows/session.h"

namespace testing_support {

namespace fs = std::filesystem;

class Machine : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file of the media folder (the current directory).
  void WriteMedia(const std::string& name, const std::string& bytes);
  // A setup.inf of these lines (title, directory, system files), as mkmedia writes it.
  void WriteSetupInf(const std::vector<std::string>& lines);
  // A working sample media: setup.inf listing the given files, each present, eula.txt,
  // both shortcut files and an archive program that records its command line.
  void WriteSampleMedia(const std::vector<std::string>& systemFiles = {"dll1.dll", "ocx1.ocx"});

  // Host path of a Windows path on drive C: ("C:\Windows\System\x" -> <root>/c/Windows/...).
  fs::path OnC(const std::string& windowsPath) const;
  static std::string Slurp(const fs::path& p);
  static void Spit(const fs::path& p, const std::string& bytes);
  // The archive program's recorded command line, once it has run (waits a few seconds).
  std::string ArchiveCommandLine() const;

  fs::path root_;
  fs::path media_;
  // What the windows share, fresh for each test; the install steps get its state.
  windows::Session session_;
  MODULE11::InstallState& state_ = session_.state;

 private:
  fs::path oldCwd_;
};

}  // namespace testing_support
