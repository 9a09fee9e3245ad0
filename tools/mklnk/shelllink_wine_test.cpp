// Hands a link from our writer to the system's own shell-link reader.
#include <windows.h>
// The shell's interfaces need the types of windows.h.
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>

#include <fstream>
#include <string>

#include "tools/mklnk/shelllink.h"

namespace {

// The link is written to the temp folder under a name holding the process ID, then loaded through
// the shell's IShellLinkW and IPersistFile, and three fields are read back.
TEST(ShellLinkUnderWindows, ShellReadsTargetFolderAndDescription) {
  lnk::Link link;
  link.target = "C:\\Vellmar2\\bin\\dorvel.exe";
  link.workingDir = "C:\\Vellmar2\\bin";
  link.description = "Dorvel 2.0 resource editor";
  link.relativePath = lnk::RelativeFrom("c:\\windows\\desktop", link.target);
  std::string error;
  std::optional<std::string> bytes = lnk::Write(link, error);
  ASSERT_TRUE(bytes) << error;

  wchar_t tmp[MAX_PATH];
  GetTempPathW(MAX_PATH, tmp);
  std::wstring path =
      std::wstring(tmp) + L"vellmar-link-" + std::to_wstring(GetCurrentProcessId()) + L".lnk";
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // Load.
  std::ofstream(path.c_str(), std::ios::binary) << *bytes;

  // COM must be initialized before CoCreateInstance; CoUninitialize at the end balances it after
  // both interfaces are released.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  IShellLinkW* shell = nullptr;
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IShellLinkW, reinterpret_cast<void**>(&shell))));
  IPersistFile* file = nullptr;
  ASSERT_TRUE(SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))));
  ASSERT_TRUE(SUCCEEDED(file->Load(path.c_str(), STGM_READ)));

  wchar_t text[MAX_PATH] = L"";
  // SLGP_RAWPATH asks for the path as stored in the link.
  EXPECT_TRUE(SUCCEEDED(shell->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH)));
  EXPECT_STREQ(text, L"C:\\Vellmar2\\bin\\dorvel.exe");
  text[0] = 0;
  EXPECT_TRUE(SUCCEEDED(shell->GetWorkingDirectory(text, MAX_PATH)));
  EXPECT_STREQ(text, L"C:\\Vellmar2\\bin");
  text[0] = 0;
  EXPECT_TRUE(SUCCEEDED(shell->GetDescription(text, MAX_PATH)));
  EXPECT_STREQ(text, L"Dorvel 2.0 resource editor");

  file->Release();
  shell->Release();
  CoUninitialize();
  DeleteFileW(path.c_str());
}

}  // namespace
