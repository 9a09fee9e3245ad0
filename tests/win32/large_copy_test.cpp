// Copies of big files: exact when they finish, whole when killed half-way.
#include <windows.h>
// <windows.h> maps CopyFile to CopyFileW, which would rename files::CopyFile.
#undef CopyFile

#include "platform/files.h"
#include "platform/win32/win32_text.h"
#include "tests/win32/scratch.h"

namespace win32test {
namespace {

class LargeCopy : public Scratch {};

TEST_F(LargeCopy, ManyChunksArriveExactly) {
  std::string big(40 << 20, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7919 >> 11);
  Spit("big.dll", big);
  Spit("target.dll", "old");
  ASSERT_EQ(files::CopyFile("big.dll", dir_ + "target.dll"), err::kOk);
  EXPECT_TRUE(Slurp("target.dll") == big);
}

TEST_F(LargeCopy, KilledMidwayLeavesTheTargetWhole) {
  const std::string big(192 << 20, 'n');
  Spit("big.dll", big);
  CreateDirectoryW(L"sys", nullptr);
  Spit("sys\\big.dll", "old");
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const std::wstring exe = win32::Wide(BesideTests("copy_child.exe"));
  std::wstring cmd = L"copy_child big.dll sys\\big.dll";
  ASSERT_TRUE(CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &si, &pi));
  // Kill it once its temporary file has appeared beside the target.
  for (int i = 0; i < 4000 && List(dir_ + "sys").size() < 2; ++i) Sleep(1);
  TerminateProcess(pi.hProcess, 9);
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  const std::string now = Slurp("sys\\big.dll");
  EXPECT_TRUE(now == "old" || now == big) << "target has " << now.size() << " bytes";
}

}  // namespace
}  // namespace win32test
