// Starting the archive program: only from the current folder, with the command line as given.
#include "platform/process.h"

#include <windows.h>

#include "platform/win32/win32_text.h"
#include "tests/win32/scratch.h"

namespace win32test {
namespace {

class Process : public Scratch {
 protected:
  void TearDown() override {
    if (!besideTests_.empty()) DeleteFileW(win32::Wide(besideTests_).c_str());
    if (!oldPath_.empty()) SetEnvironmentVariableW(L"PATH", oldPath_.c_str());
    Scratch::TearDown();
  }

  static void CopyRecorder(const std::string& to) {
    ASSERT_TRUE(
        CopyFileW(win32::Wide(BesideTests("argsrec.exe")).c_str(), win32::Wide(to).c_str(), FALSE))
        << to;
  }

  // The command line the started program recorded; waits up to about ten seconds.
  static std::string RecordedCommandLine() {
    for (int i = 0; i < 200; ++i) {
      if (GetFileAttributesW(L"cmdline.txt") != INVALID_FILE_ATTRIBUTES)
        return Slurp("cmdline.txt");
      Sleep(50);
    }
    return "<nothing recorded>";
  }

  std::string besideTests_;
  std::wstring oldPath_;
};

TEST_F(Process, StartsProgramOfCurrentFolderWithCommandLineAsGiven) {
  CopyRecorder("zip.exe");
  const std::string lines[] = {
      "zip C:\\Some Dir\\ -directories -overwrite",
      "zip C:\\Programme\\Vellm\xC3\xA4r\\ -d  \"two  blanks\"",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    DeleteFileW(L"cmdline.txt");
    ASSERT_EQ(process::StartFromCurrentDir("zip", line), err::kOk);
    EXPECT_EQ(RecordedCommandLine(), line);
  }
}

TEST_F(Process, IgnoresProgramsOutsideCurrentFolder) {
  // Decoys where a search would look: next to this executable and on the search path.
  besideTests_ = BesideTests("zip.exe");
  CopyRecorder(besideTests_);
  CreateDirectoryW(L"onpath", nullptr);
  CopyRecorder(dir_ + "onpath\\zip.exe");
  wchar_t old[32767];
  DWORD n = GetEnvironmentVariableW(L"PATH", old, 32767);
  oldPath_.assign(old, n);
  SetEnvironmentVariableW(L"PATH", (win32::Wide(dir_) + L"onpath;" + oldPath_).c_str());
  wchar_t found[MAX_PATH];
  ASSERT_NE(SearchPathW(nullptr, L"zip.exe", nullptr, MAX_PATH, found, nullptr), 0u)
      << "the decoy must be reachable by a search";

  EXPECT_EQ(process::StartFromCurrentDir("zip", "zip C:\\Some Dir\\ -directories"),
            err::kFileNotFound);
  EXPECT_EQ(process::StartFromCurrentDir("nosuch", "nosuch"), err::kFileNotFound);
}

}  // namespace
}  // namespace win32test
