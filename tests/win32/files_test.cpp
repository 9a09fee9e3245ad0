// The Win32 file layer on a real file system: directory codes, atomic copies, reading and
// decoding 8-bit text, non-ASCII names.
#include "platform/files.h"

#include <windows.h>
#undef CopyFile  // a <windows.h> macro, not files::CopyFile

#include "platform/textfile.h"
#include "platform/win32/win32_text.h"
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
  struct Case {
    std::string path;
    int code;
  };
  const Case cases[] = {
      {"New", 0},
      {"New", 75},             // exists
      {"New\\Inner", 0},       // relative to the current directory
      {dir_ + "Absolute", 0},  // absolute
      {"Missing\\Leaf", 76},   // the parent must exist
      {"Bad|Name", 76},        // not a valid name
      {"Bad?Name", 76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(files::CreateDir(c.path), c.code);
  }
  Spit("plain", "x");
  EXPECT_EQ(files::CreateDir("plain"), 75);  // a file of that name is in the way
  EXPECT_EQ(List("."), (Names{"Absolute", "New", "plain"}));
  EXPECT_EQ(List("New"), (Names{"Inner"}));
}

TEST_F(Files, CopyCreatesAndReplacesTargets) {
  const std::string big = BigContent();
  Spit("big.bin", big);
  Spit("small.bin", "small");
  ASSERT_EQ(files::CreateDir("sys"), 0);

  // Media on a CD is read-only and old; the copy keeps the date but stays replaceable.
  FILETIME old = {0x256D4000, 0x01BF53EB};  // 2000-01-01
  HANDLE h = CreateFileW(L"big.bin", FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &old));
  CloseHandle(h);
  ASSERT_TRUE(SetFileAttributesW(L"big.bin", FILE_ATTRIBUTE_READONLY));

  EXPECT_EQ(files::CopyFile("big.bin", "sys\\x.dll"), 0);
  WIN32_FILE_ATTRIBUTE_DATA copied;
  ASSERT_TRUE(GetFileAttributesExW(L"sys\\x.dll", GetFileExInfoStandard, &copied));
  EXPECT_EQ(CompareFileTime(&copied.ftLastWriteTime, &old), 0);
  EXPECT_FALSE(IsReadOnly("sys\\x.dll"));
  EXPECT_TRUE(Slurp("sys\\x.dll") == big) << "copied " << Slurp("sys\\x.dll").size() << " bytes";
  // A shorter source replaces the whole of a longer target.
  EXPECT_EQ(files::CopyFile("small.bin", dir_ + "sys\\x.dll"), 0);
  EXPECT_EQ(Slurp("sys\\x.dll"), "small");
  // The source stays as it was, and nothing but the target appears.
  EXPECT_TRUE(Slurp("big.bin") == big);
  EXPECT_EQ(List("sys"), (Names{"x.dll"}));
}

TEST_F(Files, RefusedCopyLeavesTargetAsItWas) {
  Spit("new.bin", "new");
  ASSERT_EQ(files::CreateDir("sys"), 0);
  ASSERT_EQ(files::CreateDir("sys\\adir"), 0);
  Spit("sys\\ro.dll", "old read-only");
  ASSERT_TRUE(SetFileAttributesW(L"sys\\ro.dll", FILE_ATTRIBUTE_READONLY));
  Spit("sys\\locked.dll", "old locked");
  Spit("sys\\kept.dll", "old kept");

  // Held open for reading by someone who lets nobody write or delete it meanwhile.
  HANDLE lock = CreateFileW(L"sys\\locked.dll", GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_NE(files::CopyFile("new.bin", "sys\\locked.dll"), 0);
  CloseHandle(lock);
  EXPECT_EQ(Slurp("sys\\locked.dll"), "old locked");

  EXPECT_EQ(files::CopyFile("new.bin", "sys\\ro.dll"), 75);
  EXPECT_EQ(Slurp("sys\\ro.dll"), "old read-only");
  EXPECT_TRUE(IsReadOnly("sys\\ro.dll"));

  EXPECT_EQ(files::CopyFile("none.bin", "sys\\kept.dll"), 53);
  EXPECT_EQ(files::CopyFile("nodir\\none.bin", "sys\\kept.dll"), 76);
  EXPECT_EQ(Slurp("sys\\kept.dll"), "old kept");
  EXPECT_EQ(files::CopyFile("new.bin", "sys\\adir"), 75);
  EXPECT_EQ(files::CopyFile("new.bin", "sys\\nodir\\x.dll"), 76);
  EXPECT_EQ(files::CopyFile("sys", "sys\\fromdir.dll"), 75);  // a folder is no source

  // No temporary file is left behind by any of them.
  EXPECT_EQ(List("sys"), (Names{"adir", "kept.dll", "locked.dll", "ro.dll"}));
  EXPECT_EQ(List("sys\\adir"), Names{});
}

TEST_F(Files, OpenRefusesFoldersAndMissingFiles) {
  ASSERT_EQ(files::CreateDir("folder"), 0);
  struct Case {
    std::string path;
    int code;
  };
  const Case cases[] = {
      {"folder", 75},
      {dir_ + "folder", 75},
      {"missing.txt", 53},
      {"nodir\\missing.txt", 76},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    files::InFile f;
    EXPECT_EQ(f.Open(c.path), c.code);
    EXPECT_FALSE(f.IsOpen());
  }
}

TEST_F(Files, DeviceNamesAreBadPaths) {
  Spit("src.txt", "x");
  ASSERT_EQ(files::CreateDir("sub"), 0);
  for (const std::string name : {"nul", "CON", "aux.txt", "sub\\COM1", "sub\\lpt9.log", "PRN\\x"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files::CreateDir(name), 76);
    EXPECT_EQ(files::CopyFile("src.txt", name), 76);
    files::InFile f;
    EXPECT_EQ(f.Open(name), 76);
  }
  // Names merely starting like a device are ordinary.
  EXPECT_EQ(files::CreateDir("CONSOLE"), 0);
  EXPECT_EQ(files::CopyFile("src.txt", "sub\\COM10.txt"), 0);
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
  ASSERT_EQ(r.Open("eula.txt"), 0);
  Names lines;
  for (std::string line; !r.AtEnd();) {
    ASSERT_EQ(r.ReadLine(line), 0);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (Names{"caf" + eAcute, euro + " 5", "third", "", "last"}));
  std::string past;
  EXPECT_EQ(r.ReadLine(past), 62);
  EXPECT_EQ(r.Close(), 0);
}

TEST_F(Files, NonAsciiNamesRoundTrip) {
  const std::string folder = "Vellm\xC3\xA4r";  // Vellmär
  const std::string file =
      "Gr\xC3\xBC\xC3\x9F"
      "e.txt";  // Grüße.txt
  Spit(file, "content");
  ASSERT_EQ(files::CreateDir(folder), 0);
  EXPECT_EQ(files::CreateDir(dir_ + folder), 75);
  ASSERT_EQ(files::CopyFile(file, folder + "\\" + file), 0);
  EXPECT_EQ(List("."), (Names{file, folder}));
  EXPECT_EQ(List(folder), (Names{file}));

  files::InFile in;
  ASSERT_EQ(in.Open(dir_ + folder + "\\" + file), 0);
  char buf[16];
  std::size_t got = 0;
  ASSERT_EQ(in.Read(buf, sizeof buf, got), 0);
  EXPECT_EQ(std::string(buf, got), "content");
  ASSERT_EQ(in.Read(buf, sizeof buf, got), 0);
  EXPECT_EQ(got, 0u);
}

}  // namespace
}  // namespace win32test
