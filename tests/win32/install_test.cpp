// The Install! click on the real Windows file system: the scripted user interface over the
// Win32 file and process layer, with typed directories Windows must refuse or accept.
#include "install/install.h"

#include <windows.h>

#include "platform/win32/win32_text.h"
#include "platform/winnames.h"
#include "tests/flow.h"
#include "tests/win32/scratch.h"

namespace win32test {
namespace {

using testing_support::InstallConfirmed;
using testing_support::OpenDirectoriesForm;

const char* const kBadDirectory =
    "The installation directory structure is not correct!\rIt probably contains invalid "
    "characters.";

class Install : public Scratch {
 protected:
  void SetUp() override {
    Scratch::SetUp();
    scripted::Reset();
    CreateDirectoryW(win32::Wide(dir_ + "sys").c_str(), nullptr);
    SpitSetupInf({"Title", "C:\\Vellmar2\\", {"a.dll"}});
    Spit("eula.txt", "Terms\r\n");
    Spit("a.dll", "new a.dll");
    ASSERT_TRUE(CopyFileW(win32::Wide(BesideTests("argsrec.exe")).c_str(), L"zip.exe", FALSE));
  }

  // Runs Install! with these fields; true when the installer went through to the quit.
  bool Run(const std::string& dest) {
    auto form = OpenDirectoriesForm(session_);
    form->SetText("sysdir", dir_ + "sys\\");
    form->SetText("dest", dest);
    return InstallConfirmed(*form);
  }

  windows::Session session_;

  static std::string RecordedCommandLine() {
    for (int i = 0; i < 200 && GetFileAttributesW(L"cmdline.txt") == INVALID_FILE_ATTRIBUTES; ++i)
      Sleep(50);
    return Slurp("cmdline.txt");
  }
};

TEST_F(Install, RefusedDirectoriesGiveTheBadDirectoryMessageAndWriteNothing) {
  // A drive letter that is not mapped here.
  std::string noDrive = "?:\\Dir";
  const DWORD drives = GetLogicalDrives();
  for (char d = 'B'; d <= 'Y'; ++d)
    if (!(drives & (1u << (d - 'A')))) {
      noDrive[0] = d;
      break;
    }
  const std::string cases[] = {
      dir_ + "missing\\leaf",
      dir_ + "CON",
      dir_ + "nul.txt\\",
      dir_ + "COM1",
      dir_ + "LPT1\\",
      dir_ + "a\"b",
      dir_ + "a<b>",
      dir_ + "a|b",
      dir_ + std::string(300, 'x'),
      noDrive,
      dir_ + "x::$INDEX_ALLOCATION",  // Windows would make the folder x
      dir_ + "x:stream\\",
  };
  for (const std::string& dest : cases) {
    SCOPED_TRACE(dest.substr(0, 60));
    scripted::Reset();
    const auto before = List(dir_);
    EXPECT_FALSE(Run(dest));
    ASSERT_EQ(scripted::Messages().size(), 2u);
    EXPECT_EQ(scripted::Messages()[1].prompt, kBadDirectory);
    EXPECT_EQ(List(dir_), before);
    EXPECT_EQ(List(dir_ + "sys"), std::vector<std::string>{});
  }
}

// A share is refused before anything is asked: who may change it is the server's to say.
TEST_F(Install, AShareIsRefusedBeforeAnyQuestion) {
  scripted::Reset();
  const auto before = List(dir_);
  EXPECT_FALSE(Run("\\\\nohost\\noshare\\dir"));
  ASSERT_EQ(scripted::Messages().size(), 1u);
  EXPECT_EQ(scripted::Messages()[0].prompt,
            "Setup cannot install into \\\\nohost\\noshare\\dir\\ because it is on a network "
            "share or drive.");
  EXPECT_EQ(List(dir_), before);
}

TEST_F(Install, AcceptedDirectoriesAreCreatedExactlyAndHandedToTheArchive) {
  struct Case {
    std::string typed, installDir, created;
  };
  const Case cases[] = {
      {"Vellm\xc3\xa4r \xe6\x97\xa5\xe6\x9c\xac", "Vellm\xc3\xa4r\xe6\x97\xa5\xe6\x9c\xac\\",
       "Vellm\xc3\xa4r\xe6\x97\xa5\xe6\x9c\xac"},
      {"Product\\", "Product\\", "Product"},
      // The folder Windows makes, not the text typed.
      {"Trailing...", "Trailing\\", "Trailing"},
      {"x\\..\\Up.\\", "Up\\", "Up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    scripted::Reset();
    session_ = {};
    DeleteFileW(L"cmdline.txt");
    DeleteFileW(win32::Wide(dir_ + "sys\\a.dll").c_str());
    ASSERT_TRUE(Run(dir_ + c.typed));
    EXPECT_EQ(session_.state.InstallDir, dir_ + c.installDir);
    const DWORD attr = GetFileAttributesW(win32::Wide(dir_ + c.created).c_str());
    EXPECT_TRUE(attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(Slurp(dir_ + "sys\\a.dll"), "new a.dll");
    EXPECT_EQ(RecordedCommandLine(), "zip " + dir_ + c.installDir + " -directories -overwrite");
    EXPECT_EQ(scripted::Messages().back().prompt, "Setup Complete!!!");
  }
}

// A folder typed by its short name is installed into, and named from then on, by its long
// name, which the uninstaller run from it will see.
TEST_F(Install, AFolderTypedByItsShortNameIsNamedByItsLongName) {
  ASSERT_TRUE(CreateDirectoryW(win32::Wide(dir_ + "LongerFolderName").c_str(), nullptr));
  wchar_t shortName[MAX_PATH];
  const DWORD n =
      GetShortPathNameW(win32::Wide(dir_ + "LongerFolderName").c_str(), shortName, MAX_PATH);
  ASSERT_TRUE(n > 0 && n < MAX_PATH);
  const std::string typed = win32::Utf8(shortName);
  ASSERT_FALSE(typed.ends_with("LongerFolderName")) << "no short name: " << typed;
  scripted::Reset();
  ASSERT_TRUE(Run(typed));
  EXPECT_EQ(winnames::Folded(session_.state.InstallDir),
            winnames::Folded(dir_ + "LongerFolderName\\"));
  EXPECT_EQ(RecordedCommandLine(), "zip " + session_.state.InstallDir + " -directories -overwrite");
}

}  // namespace
}  // namespace win32test
