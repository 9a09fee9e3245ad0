// DLLs planted beside setup.exe and zip.exe in the media folder are never loaded. (The
// dll_planting end-to-end scenario walks a whole install and uninstall with them.)
#include <windows.h>

#include <cstdlib>

#include "platform/win32/win32_text.h"
#include "tests/win32/scratch.h"

namespace win32test {
namespace {

// The names to plant, from PLANTED_DLLS (comma-separated; tests/CMakeLists.txt says why these).
// The test's environment also makes Wine prefer each one found on disk over its own, as
// Windows does for any DLL that is not a KnownDLL.
std::vector<std::string> Planted() {
  std::vector<std::string> names;
  const char* env = std::getenv("PLANTED_DLLS");
  const std::string list = env ? env : "";
  for (std::size_t start = 0; start < list.size();) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) names.push_back(list.substr(start, end - start) + ".dll");
    start = end + 1;
  }
  return names;
}

class DllPlanting : public Scratch {
 protected:
  void SetUp() override {
    Scratch::SetUp();
    const std::wstring plant = win32::Wide(BesideTests("planted_dll.dll"));
    const std::vector<std::string> names = Planted();
    ASSERT_FALSE(names.empty()) << "PLANTED_DLLS names no DLL to plant";
    for (const std::string& name : names)
      ASSERT_TRUE(CopyFileW(plant.c_str(), win32::Wide(dir_ + name).c_str(), FALSE)) << name;
    SpitSetupInf({"Title", "C:\\Vellmar2\\", {}});
    Spit("eula.txt", "Terms\r\n");
  }

  std::vector<std::string> Loaded() {
    std::vector<std::string> out;
    for (const std::string& f : List(dir_))
      if (f.size() > 7 && f.compare(f.size() - 7, 7, ".loaded") == 0) out.push_back(f);
    return out;
  }

  // Starts a copy of the named program from the scratch folder, as it would run from media;
  // `from` is where it lies beside the tests.
  PROCESS_INFORMATION Start(const char* program, const char* arguments = "",
                            const char* from = "") {
    PROCESS_INFORMATION pi{};
    const std::wstring exe = win32::Wide(dir_ + program);
    EXPECT_TRUE(CopyFileW(win32::Wide(BesideTests(std::string(from) + program)).c_str(),
                          exe.c_str(), FALSE));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    std::wstring cmd = win32::Wide(std::string(program) + arguments);
    EXPECT_TRUE(CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &si, &pi));
    return pi;
  }

  // Ends the program, at once or after it had 10 s to end by itself, so none outlives its test.
  static void End(PROCESS_INFORMATION& pi, bool kill) {
    if (kill || WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0)
      TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }

  static HWND WaitForWindow(const wchar_t* caption) {
    for (int i = 0; i < 400; ++i) {
      if (HWND w = FindWindowW(nullptr, caption); w && IsWindowVisible(w)) return w;
      Sleep(50);
    }
    return nullptr;
  }
};

TEST_F(DllPlanting, ACarelessProgramPicksThemUp) {
  // The control: the markers are a real signal.
  PROCESS_INFORMATION pi = Start("naive_loader.exe");
  End(pi, false);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"uxtheme.dll.loaded"});
}

TEST_F(DllPlanting, SetupLoadsNoneOfThem) {
  PROCESS_INFORMATION pi = Start("setup.exe");
  // Go as far as the agreement, so the program has loaded what its windows need.
  HWND backdrop = WaitForWindow(L"Vellmar Development System, 2.0 Setup");
  HWND setupButton = backdrop ? FindWindowExW(backdrop, nullptr, L"Button", L"Setup") : nullptr;
  if (setupButton) PostMessageW(setupButton, BM_CLICK, 0, 0);
  HWND agreement = WaitForWindow(L"Software Agreement");
  End(pi, true);
  ASSERT_NE(setupButton, nullptr);
  EXPECT_NE(agreement, nullptr);
  EXPECT_EQ(Loaded(), std::vector<std::string>{});
}

TEST_F(DllPlanting, TheArchiveLoadsNoneOfThem) {
  // The bare program holds no archive: its window comes up, then a box says so.
  PROCESS_INFORMATION pi = Start("zip.exe", " out -directories", "shipped\\");
  HWND window = WaitForWindow(L"Archive");
  End(pi, true);
  EXPECT_NE(window, nullptr);
  EXPECT_EQ(Loaded(), std::vector<std::string>{});
}

}  // namespace
}  // namespace win32test
