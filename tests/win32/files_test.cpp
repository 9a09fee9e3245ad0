// The Win32 file layer on a real file system: directory codes, atomic copies, reading and
// decoding 8-bit text, non-ASCII names.
#include "platform/files.h"

#include <windows.h>
#undef CopyFile  // a <windows.h> macro, not files::CopyFile
// The security functions need the types of windows.h first.
#include <aclapi.h>
#include <sddl.h>

#include "platform/textfile.h"
#include "platform/win32/win32_codes.h"
#include "platform/win32/win32_text.h"
#include "tests/createdir_cases.h"
#include "tests/win32/scratch.h"

namespace win32test {
namespace {

using Names = std::vector<std::string>;

class Files : public Scratch {};

// 3 MiB and a bit, so a copy takes several buffers and ends on a partial one.
std::string BigContent() {
  std::string s((3 << 20) + 17, '\0');
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 131) >> 7);
  return s;
}

TEST_F(Files, CreateDirCodes) {
  Spit("plain", "x");
  for (const createdir_cases::PathCase& c : createdir_cases::kPaths) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(files::CreateDir(c.path), c.code);
  }
  EXPECT_EQ(files::CreateDir(dir_ + "Absolute"), err::kOk);
  EXPECT_EQ(List("."), (Names{"Absolute", "CONSOLE", "New", "plain"}));
  EXPECT_EQ(List("New"), (Names{"Inner"}));
}

TEST(FileCodes, CreateDirFailures) {
  using createdir_cases::Failure;
  auto errorOf = [](Failure f) -> DWORD {
    switch (f) {
      case Failure::Exists:
        return ERROR_ALREADY_EXISTS;
      case Failure::AccessDenied:
        return ERROR_ACCESS_DENIED;
      case Failure::WriteProtected:
        return ERROR_WRITE_PROTECT;
      case Failure::DiskFull:
        return ERROR_DISK_FULL;
      case Failure::QuotaExceeded:
        return 1295;  // ERROR_DISK_QUOTA_EXCEEDED
      case Failure::DeviceError:
        return ERROR_IO_DEVICE;
      case Failure::TooManyLinks:
        return ERROR_TOO_MANY_LINKS;
      case Failure::MissingParent:
        return ERROR_PATH_NOT_FOUND;
      case Failure::BadName:
        return ERROR_INVALID_NAME;
      case Failure::NameTooLong:
        return ERROR_FILENAME_EXCED_RANGE;
    }
    return 0;
  };
  for (const createdir_cases::FailureCase& c : createdir_cases::kFailures) {
    SCOPED_TRACE(static_cast<int>(c.failure));
    EXPECT_EQ(win32::CreateDirCode(errorOf(c.failure)), c.code);
  }
}

TEST_F(Files, CopyCreatesAndReplacesTargets) {
  const std::string big = BigContent();
  Spit("big.bin", big);
  Spit("small.bin", "small");
  ASSERT_EQ(files::CreateDir("sys"), err::kOk);

  // Media on a CD is read-only and old; the copy keeps the date but stays replaceable.
  FILETIME old = {0x256D4000, 0x01BF53EB};  // 2000-01-01
  HANDLE h = CreateFileW(L"big.bin", FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &old));
  CloseHandle(h);
  ASSERT_TRUE(SetFileAttributesW(L"big.bin", FILE_ATTRIBUTE_READONLY));

  EXPECT_EQ(files::CopyFile("big.bin", "sys\\x.dll"), err::kOk);
  WIN32_FILE_ATTRIBUTE_DATA copied;
  ASSERT_TRUE(GetFileAttributesExW(L"sys\\x.dll", GetFileExInfoStandard, &copied));
  EXPECT_EQ(CompareFileTime(&copied.ftLastWriteTime, &old), 0);
  EXPECT_FALSE(IsReadOnly("sys\\x.dll"));
  EXPECT_TRUE(Slurp("sys\\x.dll") == big) << "copied " << Slurp("sys\\x.dll").size() << " bytes";
  // A shorter source replaces the whole of a longer target.
  EXPECT_EQ(files::CopyFile("small.bin", dir_ + "sys\\x.dll"), err::kOk);
  EXPECT_EQ(Slurp("sys\\x.dll"), "small");
  // The source stays as it was, and nothing but the target appears.
  EXPECT_TRUE(Slurp("big.bin") == big);
  EXPECT_EQ(List("sys"), (Names{"x.dll"}));
}

TEST_F(Files, RefusedCopyLeavesTargetAsItWas) {
  Spit("new.bin", "new");
  ASSERT_EQ(files::CreateDir("sys"), err::kOk);
  ASSERT_EQ(files::CreateDir("sys\\adir"), err::kOk);
  Spit("sys\\ro.dll", "old read-only");
  ASSERT_TRUE(SetFileAttributesW(L"sys\\ro.dll", FILE_ATTRIBUTE_READONLY));
  Spit("sys\\kept.dll", "old kept");

  EXPECT_EQ(files::CopyFile("new.bin", "sys\\ro.dll"), err::kReadOnly);
  EXPECT_EQ(Slurp("sys\\ro.dll"), "old read-only");
  EXPECT_TRUE(IsReadOnly("sys\\ro.dll"));

  EXPECT_EQ(files::CopyFile("none.bin", "sys\\kept.dll"), err::kFileNotFound);
  EXPECT_EQ(files::CopyFile("nodir\\none.bin", "sys\\kept.dll"), err::kPathNotFound);
  EXPECT_EQ(Slurp("sys\\kept.dll"), "old kept");
  EXPECT_EQ(files::CopyFile("new.bin", "sys\\adir"), err::kPathFileAccess);
  EXPECT_EQ(files::CopyFile("new.bin", "sys\\nodir\\x.dll"), err::kPathNotFound);
  EXPECT_EQ(files::CopyFile("sys", "sys\\fromdir.dll"),
            err::kPathFileAccess);  // a folder is no source

  // No temporary file is left behind by any of them.
  EXPECT_EQ(List("sys"), (Names{"adir", "kept.dll", "ro.dll"}));
  EXPECT_EQ(List("sys\\adir"), Names{});
}

// The renames Windows carries out at its next start, as (from, to) pairs.
using Renames = std::vector<std::pair<std::wstring, std::wstring>>;
constexpr wchar_t kSessionManager[] = L"System\\CurrentControlSet\\Control\\Session Manager";

Renames PendingRenames() {
  Renames out;
  DWORD size = 0;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, kSessionManager, L"PendingFileRenameOperations",
                   RRF_RT_REG_MULTI_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS)
    return out;
  std::wstring data(size / sizeof(wchar_t), L'\0');
  RegGetValueW(HKEY_LOCAL_MACHINE, kSessionManager, L"PendingFileRenameOperations",
               RRF_RT_REG_MULTI_SZ, nullptr, data.data(), &size);
  std::vector<std::wstring> strings;
  for (const wchar_t* p = data.c_str(); *p || strings.size() % 2; p += wcslen(p) + 1)
    strings.push_back(p);
  for (std::size_t i = 0; i + 1 < strings.size(); i += 2)
    out.push_back({strings[i], strings[i + 1]});
  return out;
}

void ForgetPendingRenames() {
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
    return;
  RegDeleteValueW(key, L"PendingFileRenameOperations");
  RegCloseKey(key);
}

// Held open by someone who lets nobody delete or rename it: the new file waits beside the
// target, whole, and takes its place when Windows restarts.
TEST_F(Files, TargetHeldOpenIsReplacedAtRestart) {
  ForgetPendingRenames();
  Spit("new.bin", "new");
  ASSERT_EQ(files::CreateDir("sys"), err::kOk);
  Spit("sys\\held.dll", "old held");
  HANDLE held = CreateFileW(L"sys\\held.dll", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  err::Effect effect = err::Effect::Now;
  EXPECT_EQ(files::CopyFile("new.bin", "sys\\held.dll", &effect), err::kOk);
  EXPECT_EQ(effect, err::Effect::AtRestart);
  CloseHandle(held);
  EXPECT_EQ(Slurp("sys\\held.dll"), "old held");
  const Names names = List("sys");
  ASSERT_EQ(names.size(), 2u);
  const std::string waiting = names[0] == "held.dll" ? names[1] : names[0];
  EXPECT_EQ(Slurp("sys\\" + waiting), "new");
  const Renames pending = PendingRenames();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].first, L"\\??\\" + win32::Wide(dir_ + "sys\\" + waiting));
  EXPECT_EQ(pending[0].second, L"!\\??\\" + win32::Wide(dir_ + "sys\\held.dll"));
  ForgetPendingRenames();
}

// The uninstaller's removals: a file in use goes when Windows restarts, a folder only when
// empty, and the running program's own file leaves its folder at once.
TEST_F(Files, RemovalsOfFilesInUseWaitForRestart) {
  ForgetPendingRenames();
  ASSERT_EQ(files::CreateDir("dir"), err::kOk);
  Spit("dir\\held.dll", "held");
  Spit("dir\\free.txt", "free");
  HANDLE held = CreateFileW(L"dir\\held.dll", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  err::Effect effect = err::Effect::Now;
  EXPECT_EQ(files::RemoveFile("dir\\held.dll", &effect), err::kOk);
  EXPECT_EQ(effect, err::Effect::AtRestart);
  EXPECT_EQ(files::RemoveFolder("dir"), err::kPathFileAccess);  // not empty
  CloseHandle(held);
  const Renames pending = PendingRenames();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].first, L"\\??\\" + win32::Wide(dir_ + "dir\\held.dll"));
  EXPECT_EQ(pending[0].second, L"");
  EXPECT_EQ(files::RemoveFile("dir\\free.txt"), err::kOk);
  EXPECT_EQ(files::RemoveFile("dir\\free.txt"), err::kFileNotFound);
  ForgetPendingRenames();
}

// Gives everyone every right on a folder and what it holds, as a folder under C:\ that
// inherits the users' rights: Wine keeps it as the folder's mode 0777.
void OpenToEveryone(const std::string& folder) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;OICI;FA;;;WD)",
                                                                   SDDL_REVISION_1, &sd, nullptr));
  PACL dacl = nullptr;
  BOOL present = FALSE, defaulted = FALSE;
  ASSERT_TRUE(GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted));
  std::wstring wide = win32::Wide(folder);
  ASSERT_EQ(SetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                  nullptr, dacl, nullptr),
            static_cast<DWORD>(ERROR_SUCCESS));
  LocalFree(sd);
  PSECURITY_DESCRIPTOR now = nullptr;
  LPWSTR text = nullptr;
  ASSERT_EQ(GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                  nullptr, nullptr, nullptr, &now),
            static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
      now, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr));
  const std::wstring sddl = text;
  LocalFree(text);
  LocalFree(now);
  ASSERT_NE(sddl.find(L";WD)"), std::wstring::npos) << win32::Utf8(sddl);
  ASSERT_EQ(sddl.find(L"0x1200a9;;;WD"), std::wstring::npos) << win32::Utf8(sddl);
}

// Windows deletes or renames at restart by path, following whatever links lie on the way by
// then: a file held in a folder others may change, or below one they may rename, is left as
// it is, nothing scheduled, no copy left waiting.
TEST_F(Files, NothingWaitsForRestartWhereOthersMayChangeAFolder) {
  struct Case {
    const char* open;    // the folder everyone may change
    const char* folder;  // the held file's folder
  };
  const Case cases[] = {{"a", "a"}, {"b", "b\\inner"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    ForgetPendingRenames();
    ASSERT_EQ(files::CreateDir(c.open), err::kOk);
    if (std::string(c.open) != c.folder) {
      ASSERT_EQ(files::CreateDir(c.folder), err::kOk);
    }
    OpenToEveryone(c.open);
    const std::string file = std::string(c.folder) + "\\held.dll";
    Spit(file, "held");
    Spit("new.bin", "new");
    HANDLE held = CreateFileW(win32::Wide(file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    err::Effect effect = err::Effect::Now;
    EXPECT_EQ(files::RemoveFile(file, &effect), err::kPermissionDenied);
    EXPECT_EQ(files::RemoveWithin(dir_ + file, dir_ + c.open, &effect), err::kPermissionDenied);
    EXPECT_NE(files::CopyFile("new.bin", file, &effect), err::kOk);
    EXPECT_EQ(effect, err::Effect::Now);
    CloseHandle(held);
    EXPECT_EQ(PendingRenames(), Renames{});
    EXPECT_EQ(List(c.folder), Names{"held.dll"});
    EXPECT_EQ(Slurp(file), "held");
  }
  ForgetPendingRenames();
}

TEST_F(Files, OpenRefusesFoldersAndMissingFiles) {
  ASSERT_EQ(files::CreateDir("folder"), err::kOk);
  struct Case {
    std::string path;
    err::Code code;
  };
  const Case cases[] = {
      {"folder", err::kPathFileAccess},
      {dir_ + "folder", err::kPathFileAccess},
      {"missing.txt", err::kFileNotFound},
      {"nodir\\missing.txt", err::kPathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    files::InFile f;
    EXPECT_EQ(f.Open(c.path), c.code);
    EXPECT_FALSE(f.IsOpen());
  }
}

// A log is never written through a second name of another file, nor into a folder.
TEST_F(Files, OutFileRefusesOtherNamesOfAFile) {
  Spit("victim.txt", "the victim's bytes");
  ASSERT_TRUE(CreateHardLinkW(L"linked.txt", L"victim.txt", nullptr));
  ASSERT_EQ(files::CreateDir("folder"), err::kOk);
  Spit("mine.txt", "an old log");
  struct Case {
    const char* path;
    err::Code code;
  };
  const Case cases[] = {
      {"linked.txt", err::kPermissionDenied},
      {"folder", err::kPermissionDenied},
      {"mine.txt", err::kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    files::OutFile f;
    EXPECT_EQ(f.Create(c.path, false), c.code);
    EXPECT_EQ(f.IsOpen(), c.code == err::kOk);
  }
  EXPECT_EQ(Slurp("victim.txt"), "the victim's bytes");
  EXPECT_EQ(Slurp("mine.txt"), "");  // a file of its own is emptied
}

TEST_F(Files, DeviceNamesAreBadPaths) {
  Spit("src.txt", "x");
  ASSERT_EQ(files::CreateDir("sub"), err::kOk);
  for (const std::string name : {"nul", "CON", "aux.txt", "sub\\COM1", "sub\\lpt9.log", "PRN\\x"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files::CreateDir(name), err::kPathNotFound);
    EXPECT_EQ(files::CopyFile("src.txt", name), err::kPathNotFound);
    files::InFile f;
    EXPECT_EQ(f.Open(name), err::kPathNotFound);
  }
  // Names merely starting like a device are ordinary.
  EXPECT_EQ(files::CreateDir("CONSOLE"), err::kOk);
  EXPECT_EQ(files::CopyFile("src.txt", "sub\\COM10.txt"), err::kOk);
  EXPECT_EQ(List("."), (Names{"CONSOLE", "src.txt", "sub"}));
  EXPECT_EQ(List("sub"), (Names{"COM10.txt"}));
}

TEST_F(Files, ReadsLinesOfSystemCodePage) {
  // What the system's ANSI code page makes of the two non-ASCII bytes used below.
  auto acp = [](const char* bytes) {
    wchar_t w[8];
    int n = MultiByteToWideChar(CP_ACP, 0, bytes, -1, w, 8);
    return win32::Utf8(std::wstring(w, n > 0 ? n - 1 : 0));
  };
  const std::string eAcute = acp("\xE9"), euro = acp("\x80");
  if (GetACP() == 1252) {
    EXPECT_EQ(eAcute, "\xC3\xA9");    // U+00E9
    EXPECT_EQ(euro, "\xE2\x82\xAC");  // U+20AC
  }
  EXPECT_EQ(files::DecodeCodePage("caf\xE9 \x80"), "caf" + eAcute + " " + euro);

  Spit("eula.txt", "caf\xE9\r\n\x80 5\rthird\n\r\nlast");
  files::TextReader r;
  ASSERT_EQ(r.Open("eula.txt"), err::kOk);
  Names lines;
  for (std::string line; !r.AtEnd();) {
    ASSERT_EQ(r.ReadLine(line), err::kOk);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (Names{"caf" + eAcute, euro + " 5", "third", "", "last"}));
  std::string past;
  EXPECT_EQ(r.ReadLine(past), err::kInputPastEnd);
  EXPECT_EQ(r.Close(), err::kOk);
}

TEST_F(Files, NonAsciiNamesRoundTrip) {
  const std::string folder = "Vellm\xC3\xA4r";  // Vellmär
  const std::string file =
      "Gr\xC3\xBC\xC3\x9F"
      "e.txt";  // Grüße.txt
  Spit(file, "content");
  ASSERT_EQ(files::CreateDir(folder), err::kOk);
  EXPECT_EQ(files::CreateDir(dir_ + folder), err::kPathFileAccess);
  ASSERT_EQ(files::CopyFile(file, folder + "\\" + file), err::kOk);
  EXPECT_EQ(List("."), (Names{file, folder}));
  EXPECT_EQ(List(folder), (Names{file}));

  files::InFile in;
  ASSERT_EQ(in.Open(dir_ + folder + "\\" + file), err::kOk);
  char buf[16];
  std::size_t got = 0;
  ASSERT_EQ(in.Read(buf, sizeof buf, got), err::kOk);
  EXPECT_EQ(std::string(buf, got), "content");
  ASSERT_EQ(in.Read(buf, sizeof buf, got), err::kOk);
  EXPECT_EQ(got, 0u);
}

}  // namespace
}  // namespace win32test
