// Runs the real archive program: a copy of zip.exe with a ZIP archive appended (offsets
// fixed as zip -A does), started with a command line as the installer builds it, in a
// temporary folder. A failure's message box is read and answered by the test; a quiet run's
// is not, so one would keep it from ending by itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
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
  bool visible;  // any visible window of the process
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM lp) {
  Found* f = reinterpret_cast<Found*>(lp);
  DWORD pid = 0;
  wchar_t cls[16] = {};
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != f->pid || !IsWindowVisible(hwnd)) return TRUE;
  f->visible = true;
  GetClassNameW(hwnd, cls, 16);
  if (std::wstring(cls) == L"#32770") f->box = hwnd;
  return TRUE;
}

// How a run is started.
struct Start {
  std::wstring switches;
  int show = -1;          // with STARTF_USESHOWWINDOW when not -1
  bool answerBox = true;  // a quiet run's box is left alone
};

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
  DWORD Run(const std::wstring& switches) { return Run(Start{switches}); }
  // Also notes whether a visible window of it appeared and keeps its standard error in
  // stderr_; a box left unanswered holds it until the test gives up on it. Standard error goes
  // to a file, read once the process has ended: a pipe's read would wait for every holder of
  // its write end, and any process started meanwhile with inherited handles may be one.
  DWORD Run(const Start& start) {
    std::wstring cmd = L"zip " + target_ + start.switches;
    const std::wstring errPath = root_ + L"stderr.txt";
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE errFile = CreateFileW(errPath.c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (errFile == INVALID_HANDLE_VALUE) return 1000 + GetLastError();
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdError = errFile;
    if (start.show != -1) {
      si.dwFlags |= STARTF_USESHOWWINDOW;
      si.wShowWindow = static_cast<WORD>(start.show);
    }
    PROCESS_INFORMATION pi = {};
    BOOL started = CreateProcessW((root_ + L"zip.exe").c_str(), cmd.data(), nullptr, nullptr, TRUE,
                                  0, nullptr, root_.c_str(), &si, &pi);
    const DWORD startError = GetLastError();
    CloseHandle(errFile);
    if (!started) return 1000 + startError;
    message_.clear();
    sawWindow_ = false;
    DWORD code = 999;
    for (int waited = 0; waited < 600; ++waited) {
      if (WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0) break;
      Found f{pi.dwProcessId, nullptr, false};
      EnumWindows(FindBox, reinterpret_cast<LPARAM>(&f));
      sawWindow_ = sawWindow_ || f.visible;
      if (f.box && start.answerBox) {
        wchar_t text[2048] = {}, caption[256] = {};
        GetDlgItemTextW(f.box, 0xFFFF, text, 2048);
        GetWindowTextW(f.box, caption, 256);
        message_ = text;
        caption_ = caption;
        PostMessageW(f.box, WM_COMMAND, IDOK, 0);
      }
    }
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) {
      GetExitCodeProcess(pi.hProcess, &code);
    } else {
      TerminateProcess(pi.hProcess, 998);
      WaitForSingleObject(pi.hProcess, 10000);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    stderr_ = Slurp(errPath);
    DeleteFileW(errPath.c_str());
    return code;
  }

  std::string stub_, stderr_;
  std::wstring root_, target_, message_, caption_;
  bool sawWindow_ = false;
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

// Quiet runs, as an unattended install starts them: each failure ends the program by itself
// with its code and a line on standard error, whatever the window was asked to do, and
// leaves no half-written file.
struct QuietCase {
  const char* what;
  std::wstring switches;
  int show;
  enum { kDamaged, kFolderInTheWay } fault;
  vzip::ExitCode code;
  std::string says;                // on standard error
  bool noWindow;                   // no visible window of the process at any time
  std::vector<std::wstring> left;  // the target's top level afterwards, sorted
};

TEST_F(ZipExe, QuietFailuresEndByThemselvesWithTheirCodeAndNoBox) {
  const QuietCase cases[] = {
      {"damaged, hidden",
       L" -directories -overwrite -quiet",
       SW_HIDE,
       QuietCase::kDamaged,
       vzip::kExitDamagedArchive,
       "doc/readme.txt",
       true,
       {L"bin", L"doc"}},
      {"damaged, shown",
       L" -directories -overwrite -quiet",
       SW_SHOWNORMAL,
       QuietCase::kDamaged,
       vzip::kExitDamagedArchive,
       "doc/readme.txt",
       false,
       {L"bin", L"doc"}},
      {"folder in the way of a file",
       L" -directories -overwrite -quiet",
       SW_HIDE,
       QuietCase::kFolderInTheWay,
       vzip::kExitWriteFailed,
       "top.txt",
       true,
       {L"bin", L"doc", L"top.txt"}},
  };
  for (const QuietCase& c : cases) {
    SCOPED_TRACE(c.what);
    Remove(target_);
    CreateDirectoryW(target_.c_str(), nullptr);
    ziptest::Built b = ziptest::Build(kProduct, stub_);
    if (c.fault == QuietCase::kDamaged) {
      b.bytes[b.dataStart[1] + 5] ^= 0x21;
    } else {  // Wine replaces a read-only file; a folder it cannot
      CreateDirectoryW((target_ + L"top.txt").c_str(), nullptr);
    }
    Spit(root_ + L"zip.exe", b.bytes);
    EXPECT_EQ(Run(Start{c.switches, c.show, false}), static_cast<DWORD>(c.code));
    EXPECT_TRUE(message_.empty()) << "a box appeared";
    if (c.noWindow) {
      EXPECT_FALSE(sawWindow_) << "a window appeared";
    }
    EXPECT_EQ(stderr_.rfind("zip: ", 0), 0u) << stderr_;
    EXPECT_NE(stderr_.find(c.says), std::string::npos) << stderr_;
    EXPECT_EQ(stderr_.find('\n'), stderr_.size() - 1) << "not one line: " << stderr_;
    // Nothing half-written: the damaged entry's folder is empty, the folder in the way is
    // still that.
    if (c.fault == QuietCase::kDamaged) {
      EXPECT_EQ(Names(target_ + L"doc\\"), std::vector<std::wstring>{});
    } else {
      EXPECT_TRUE(GetFileAttributesW((target_ + L"top.txt").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    }
    std::vector<std::wstring> top = Names(target_);  // no temporary file either
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, c.left);
  }
}

TEST_F(ZipExe, AHiddenStartShowsNoWindow) {
  Pack(kProduct);
  EXPECT_EQ(Run(Start{L" -directories -overwrite", SW_HIDE}), 0u);
  EXPECT_FALSE(sawWindow_);
  EXPECT_EQ(Slurp(target_ + L"doc\\readme.txt"), kProduct[1].data);
}

}  // namespace
