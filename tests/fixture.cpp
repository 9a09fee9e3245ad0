/*
 * Gives each test a fresh temporary machine. SetUp makes a root folder holding c/Windows/System,
 * c/Windows/Desktop and a media folder, makes the media folder the current directory, points the
 * Windows drive mapping at the root and resets the scripted UI. The write helpers put files into
 * that media folder, and setup.inf goes through the media format writer. WriteSampleMedia adds a
 * "zip" shell script that records its arguments in zip.args, which ArchiveCommandLine waits for.
 * TearDown restores the old working directory and deletes the whole tree.
 */
#include "tests/fixture.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "mediaformat/media_names.h"
#include "mediaformat/setup_inf.h"
#include "platform/posix/pathmap.h"
#include "platform/scripted/scripted.h"

namespace testing_support {

void Machine::SetUp() {
  // mkdtemp replaces the XXXXXX in place, so the string's own buffer is passed; a null result
  // means no folder was made and the assertion ends SetUp.
  std::string tmpl = (fs::temp_directory_path() / "setup-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  root_ = tmpl;
  fs::create_directories(root_ / "c" / "Windows" / "System");
  fs::create_directories(root_ / "c" / "Windows" / "Desktop");
  media_ = root_ / "media";
  fs::create_directories(media_);
  oldCwd_ = fs::current_path();
  // Relative media names, such as those WriteMedia and the installer use, resolve in the media
  // folder from here on.
  fs::current_path(media_);
  // From here on, OnC and the installer map C: paths below root_, e.g. C:\Windows\System to
  // <root>/c/Windows/System.
  files::posix::SetDriveRoot(root_.string());
  scripted::Reset();
}

void Machine::TearDown() {
  fs::current_path(oldCwd_);
  std::error_code ec;
  // Owner rights are added back first because a test may have changed folder modes, and the
  // error_code overloads keep a failed cleanup from throwing in TearDown.
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root_, ec);
}

void Machine::WriteMedia(const std::string& name, const std::string& bytes) {
  Spit(media_ / name, bytes);
}

void Machine::WriteSetupInf(const std::vector<std::string>& lines) {
  ASSERT_GE(lines.size(), 2u);
  const mediaformat::SetupInf inf{lines[0], lines[1], {lines.begin() + 2, lines.end()}};
  std::string bytes;
  ASSERT_TRUE(mediaformat::WriteSetupInf(inf, bytes));
  WriteMedia(medianames::kSetupInf, bytes);
}

void Machine::WriteSampleMedia(const std::vector<std::string>& systemFiles) {
  std::vector<std::string> lines = {"Vellmar Development System, Version 2.0", "C:\\Vellmar2\\"};
  for (const std::string& f : systemFiles) {
    lines.push_back(f);
    WriteMedia(f, "new " + f);
  }
  WriteSetupInf(lines);
  WriteMedia("eula.txt", "Terms line one\r\nTerms line two\r\n");
  WriteMedia("vellma~1.lnk", "link one");
  WriteMedia("vellma~2.lnk", "link two");
  // The script writes zip.part and then renames it, so zip.args appears only when complete;
  // ArchiveCommandLine waits for that name to exist.
  WriteMedia("zip", "#!/bin/sh\nprintf '%s' \"zip $*\" > zip.part && mv zip.part zip.args\n");
  // This replaces the mode with owner read, write and execute, so the installer can run the
  // script.
  fs::permissions(media_ / "zip", fs::perms::owner_all);
}

fs::path Machine::OnC(const std::string& windowsPath) const {
  std::string mapped;
  // A mapping failure is only recorded; whatever mapped holds is still returned.
  EXPECT_EQ(files::posix::MapPath(windowsPath, mapped), 0) << windowsPath;
  return mapped;
}

std::string Machine::Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Machine::Spit(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string Machine::ArchiveCommandLine() const {
  const fs::path args = media_ / "zip.args";
  // At most 500 polls of 10 ms, about five seconds; if the file never appears, Slurp cannot open
  // it and the result is an empty string.
  for (int i = 0; i < 500 && !fs::exists(args); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return Slurp(args);
}

}  // namespace testing_support
