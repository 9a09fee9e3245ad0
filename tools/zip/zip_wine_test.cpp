// Runs the real archive program: a copy of zip.exe with a ZIP archive appended (offsets
// fixed as zip -A does), started with a command line as the installer builds it, in a
// temporary folder. A failure's message box is read and answered by the test.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "zipfile/exit_codes.h"
#include "zipfile/test_zip_writer.h"

namespace {

using ziptest::Item;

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

// Names in a folder, "." and ".." left out.
std::vector<std::wstring> Names(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((folder + L"*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring n = fd.cFileName;
    if (n != L"." && n != L"..") names.push_back(n);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return names;
}

struct Found {
  DWORD pid;
  HWND box;
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM lp) {
  Found* f = reinterpret_cast<Found*>(lp);
  DWORD pid = 0;
  wchar_t cls[16] = {};
  GetWindowThreadProcessId(hwnd, &pid);
  GetClassNameW(hwnd, cls, 16);
  if (pid == f->pid && std::wstring(cls) == L"#32770" && IsWindowVisible(hwnd)) {
    f->box = hwnd;
    return FALSE;
  }
  return TRUE;
}

class ZipExe : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ = std::wstring(tmp) + L"vzip-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::wstring(test, test + std::char_traits<char>::length(test)) + L"\\";
    ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    stub_ = Slurp(Here() + L"zip.exe");
    ASSERT_NE(stub_, "<missing>");
    target_ = root_ + L"out\\";
  }
  void TearDown() override {
    // The folder is small; leaving it on failure helps to look at what was written.
    if (!HasFailure()) Remove(root_);
  }
  static void Remove(const std::wstring& folder) {
    for (const std::wstring& n : Names(folder)) {
      std::wstring p = folder + n;
      if (GetFileAttributesW(p.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
        Remove(p + L"\\");
      else
        DeleteFileW(p.c_str());
    }
    RemoveDirectoryW(folder.c_str());
  }

  void Pack(const std::vector<Item>& items) {
    Spit(root_ + L"zip.exe", ziptest::Build(items, stub_).bytes);
  }

  // Starts zip.exe with "zip <target> <switches>" and waits for it to end; answers a message
  // box with OK and keeps its text in message_. The exit code.
  DWORD Run(const std::wstring& switches) {
    std::wstring cmd = L"zip " + target_ + switches;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW((root_ + L"zip.exe").c_str(), cmd.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, root_.c_str(), &si, &pi))
      return 1000 + GetLastError();
    message_.clear();
    DWORD code = 999;
    for (int waited = 0; waited < 600; ++waited) {
      if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0) break;
      Found f{pi.dwProcessId, nullptr};
      EnumWindows(FindBox, reinterpret_cast<LPARAM>(&f));
      if (f.box) {
        wchar_t text[2048] = {}, caption[256] = {};
        GetDlgItemTextW(f.box, 0xFFFF, text, 2048);
        GetWindowTextW(f.box, caption, 256);
        message_ = text;
        caption_ = caption;
        PostMessageW(f.box, WM_COMMAND, IDOK, 0);
      }
    }
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0)
      GetExitCodeProcess(pi.hProcess, &code);
    else
      TerminateProcess(pi.hProcess, 998);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
  }

  std::string stub_;
  std::wstring root_, target_, message_, caption_;
};

const std::vector<Item> kProduct = {{"bin/vellmar.exe", "MZ vellmar"},
                                    {"doc/readme.txt", std::string(300000, 'r')},
                                    {"top.txt", "top", 0}};

TEST_F(ZipExe, RecreatesFoldersAndReplacesFiles) {
  Pack(kProduct);
  CreateDirectoryW(target_.c_str(), nullptr);
  Spit(target_ + L"top.txt", "old");
  ASSERT_EQ(Run(L" -directories -overwrite"), 0u);
  EXPECT_EQ(Slurp(target_ + L"bin\\vellmar.exe"), "MZ vellmar");
  EXPECT_EQ(Slurp(target_ + L"doc\\readme.txt"), kProduct[1].data);
  EXPECT_EQ(Slurp(target_ + L"top.txt"), "top");
  EXPECT_FALSE(Exists(target_ + L"vellmar.exe"));
  // The archive's time (2024-06-15 13:30:10, local) is the file's.
  HANDLE h = CreateFileW((target_ + L"top.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  FILETIME written, local;
  SYSTEMTIME st;
  ASSERT_TRUE(GetFileTime(h, nullptr, nullptr, &written));
  CloseHandle(h);
  FileTimeToLocalFileTime(&written, &local);
  FileTimeToSystemTime(&local, &st);
  EXPECT_EQ(std::vector<int>({st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond}),
            std::vector<int>({2024, 6, 15, 13, 30, 10}));
}

TEST_F(ZipExe, WithoutSwitchesFilesLandFlatAndExistingOnesStay) {
  Pack(kProduct);
  CreateDirectoryW(target_.c_str(), nullptr);
  Spit(target_ + L"top.txt", "old");
  ASSERT_EQ(Run(L""), 0u);
  EXPECT_EQ(Slurp(target_ + L"vellmar.exe"), "MZ vellmar");
  EXPECT_EQ(Slurp(target_ + L"readme.txt"), kProduct[1].data);
  EXPECT_EQ(Slurp(target_ + L"top.txt"), "old");
  EXPECT_FALSE(Exists(target_ + L"bin"));
  EXPECT_FALSE(Exists(target_ + L"doc"));
}

TEST_F(ZipExe, CutShortArchiveWritesNothingAndSaysSo) {
  std::string whole = ziptest::Build(kProduct, stub_).bytes;
  Spit(root_ + L"zip.exe", whole.substr(0, whole.size() - 40));
  EXPECT_EQ(Run(L" -directories -overwrite"), static_cast<DWORD>(vzip::kExitDamagedArchive));
  EXPECT_NE(message_.find(L"cut short"), std::wstring::npos) << message_;
  EXPECT_FALSE(Exists(target_));
}

TEST_F(ZipExe, DamagedEntryIsNamedAndNothingHalfWrittenStays) {
  ziptest::Built b = ziptest::Build(kProduct, stub_, true, false, "Dorvel Studio 3");
  b.bytes[b.dataStart[1] + 5] ^= 0x21;
  Spit(root_ + L"zip.exe", b.bytes);
  EXPECT_EQ(Run(L" -directories -overwrite"), static_cast<DWORD>(vzip::kExitDamagedArchive));
  EXPECT_NE(message_.find(L"doc/readme.txt"), std::wstring::npos) << message_;
  EXPECT_EQ(caption_, L"Dorvel Studio 3 - Archive");  // the product's title from the comment
  EXPECT_EQ(Slurp(target_ + L"bin\\vellmar.exe"), "MZ vellmar");
  EXPECT_EQ(Names(target_ + L"doc\\"), std::vector<std::wstring>{});  // no temporary file
  EXPECT_FALSE(Exists(target_ + L"top.txt"));
}

TEST_F(ZipExe, RefusedEntryAndBadCommandLineHaveTheirOwnCodes) {
  Pack({{"good.txt", "g"}, {"../evil.txt", "e"}});
  EXPECT_EQ(Run(L" -directories"), static_cast<DWORD>(vzip::kExitRefusedEntry));
  EXPECT_NE(message_.find(L"../evil.txt"), std::wstring::npos) << message_;
  EXPECT_FALSE(Exists(root_ + L"evil.txt"));
  EXPECT_FALSE(Exists(target_));
  EXPECT_EQ(Run(L" -recurse"), static_cast<DWORD>(vzip::kExitBadCommandLine));
}

}  // namespace
