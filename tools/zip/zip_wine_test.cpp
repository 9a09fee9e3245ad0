// Runs the real archive program: a copy of zip.exe with a payload appended, started with
// a command line as the installer builds it, in a temporary folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/zip/archive.h"

namespace {

std::wstring Here() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p(path, n);
  return p.substr(0, p.find_last_of(L'\\') + 1);
}

std::string Slurp(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Spit(const std::wstring& path, const std::string& bytes) {
  std::ofstream(path.c_str(), std::ios::binary) << bytes;
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class ZipExe : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    root_ = std::wstring(tmp) + L"vzip-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    std::string stub = Slurp(Here() + L"zip.exe");
    ASSERT_NE(stub, "<missing>");
    std::string payload = vzip::BuildPayload({{"bin/vellmar.exe", "MZ vellmar"},
                                              {"doc/readme.txt", "Read me.\r\n"},
                                              {"top.txt", "top"}});
    Spit(root_ + L"zip.exe", vzip::AppendPayload(stub, payload));
    target_ = root_ + L"out\\";
  }
  void TearDown() override {
    // The folder is small; leaving it on failure helps to look at what was written.
    if (!HasFailure()) {
      for (const wchar_t* f : {L"out\\bin\\vellmar.exe", L"out\\doc\\readme.txt", L"out\\top.txt",
                               L"out\\vellmar.exe", L"out\\readme.txt", L"zip.exe"})
        DeleteFileW((root_ + f).c_str());
      for (const wchar_t* d : {L"out\\bin", L"out\\doc", L"out", L""})
        RemoveDirectoryW((root_ + d).c_str());
    }
  }

  // Starts zip.exe with "zip <target> <switches>" and waits for it to end; its exit code.
  DWORD Run(const std::wstring& switches) {
    std::wstring cmd = L"zip " + target_ + switches;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW((root_ + L"zip.exe").c_str(), cmd.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, root_.c_str(), &si, &pi))
      return 1000 + GetLastError();
    DWORD wait = WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 999;
    if (wait == WAIT_OBJECT_0)
      GetExitCodeProcess(pi.hProcess, &code);
    else
      TerminateProcess(pi.hProcess, 998);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
  }

  std::wstring root_, target_;
};

TEST_F(ZipExe, RecreatesFoldersAndReplacesFiles) {
  CreateDirectoryW(target_.c_str(), nullptr);
  Spit(target_ + L"top.txt", "old");
  ASSERT_EQ(Run(L" -directories -overwrite"), 0u);
  EXPECT_EQ(Slurp(target_ + L"bin\\vellmar.exe"), "MZ vellmar");
  EXPECT_EQ(Slurp(target_ + L"doc\\readme.txt"), "Read me.\r\n");
  EXPECT_EQ(Slurp(target_ + L"top.txt"), "top");
  EXPECT_FALSE(Exists(target_ + L"vellmar.exe"));
}

TEST_F(ZipExe, WithoutSwitchesFilesLandFlatAndExistingOnesStay) {
  CreateDirectoryW(target_.c_str(), nullptr);
  Spit(target_ + L"top.txt", "old");
  ASSERT_EQ(Run(L""), 0u);
  EXPECT_EQ(Slurp(target_ + L"vellmar.exe"), "MZ vellmar");
  EXPECT_EQ(Slurp(target_ + L"readme.txt"), "Read me.\r\n");
  EXPECT_EQ(Slurp(target_ + L"top.txt"), "old");
  EXPECT_FALSE(Exists(target_ + L"bin"));
  EXPECT_FALSE(Exists(target_ + L"doc"));
}

}  // namespace
