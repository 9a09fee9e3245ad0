// Hostile installation directories typed into the form: each is refused, with the
// bad-directory message or a reason, or installed exactly where the user confirmed; nothing
// else.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "install/actions.h"
#include "install/paths.h"
#include "tests/fixture.h"
#include "tests/flow.h"

namespace testing_support {
namespace {

// The installer's exact bad-directory text; the \r separates the two lines of the message box.
const char* const kBadDirectory =
    "The installation directory structure is not correct!\rIt probably contains invalid "
    "characters.";

class HostileInput : public Machine {
 protected:
  // Host path of a file in the default system folder, used to prove that no system file was
  // copied.
  fs::path Sys(const std::string& name) { return OnC("C:\\Windows\\System\\" + name); }
};

TEST_F(HostileInput, DirectoriesWindowsWouldRefuseAreRefused) {
  // Makes a 303-character path, beyond the 260-character MAX_PATH of Windows.
  const std::string tooLong = "C:\\" + std::string(300, 'a');
  for (const std::string& dest :
       {tooLong, std::string("C:\\CON"), std::string("C:\\nul.txt\\"), std::string("C:\\COM1"),
        std::string("C:\\LPT1\\"), std::string("C:\\x::$INDEX_ALLOCATION"),
        std::string("C:\\x:stream\\"), std::string("C:\\aux.log\\y"), std::string("Q:\\Dir"),
        std::string("C:\\a\"b"), std::string("C:\\a<b>"), std::string("C:\\a*b?"),
        std::string("C:\\tab\there")}) {
    // Only the first 40 characters are traced, so the long case does not flood the output.
    SCOPED_TRACE(dest.substr(0, 40));
    // Clears the messages and answers of the previous pass, so the counts below see only this run.
    scripted::Reset();
    WriteSampleMedia();
    // Every entry below root_ is counted before the run and again after it, so any file or folder
    // the run creates changes the count.
    const auto before = std::distance(fs::recursive_directory_iterator(root_), {});
    auto form = OpenDirectoriesForm(session_);
    form->SetText("dest", dest);
    EXPECT_FALSE(InstallConfirmed(*form));
    // Two boxes: the confirmation answered Yes and then the refusal, so these names are refused
    // only after the user confirms.
    ASSERT_EQ(scripted::Messages().size(), 2u);
    EXPECT_EQ(scripted::Messages()[1].prompt, kBadDirectory);
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(root_), {}), before);
  }
}

TEST_F(HostileInput, AcceptedNamesLandExactlyWhereConfirmed) {
  struct Case {
    std::string dest, installDir, created;
  };
  // Each case holds the typed text, the InstallDir it must become and the folder under c that must
  // exist. Blanks are dropped, "." and ".." are resolved and trailing dots are cut, e.g.
  // C:\Windows\..\Up becomes C:\Up\.
  const Case cases[] = {
      {"C:\\Vellm\xc3\xa4r \xe6\x97\xa5\xe6\x9c\xac",
       "C:\\Vellm\xc3\xa4r\xe6\x97\xa5\xe6\x9c\xac\\", "Vellm\xc3\xa4r\xe6\x97\xa5\xe6\x9c\xac"},
      // The state, the confirmation and the archive name the folder Windows makes.
      {"C:\\Trailing...", "C:\\Trailing\\", "Trailing"},
      {"C:\\Windows\\..\\Up", "C:\\Up\\", "Up"},
      {"C://Two/./Three/..", "C:\\Two\\", "Two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dest);
    scripted::Reset();
    WriteSampleMedia();
    // Removed so that ArchiveCommandLine waits for this case's archive run instead of reading the
    // previous one.
    fs::remove(media_ / "zip.args");
    auto form = OpenDirectoriesForm(session_);
    form->SetText("dest", c.dest);
    ASSERT_TRUE(InstallConfirmed(*form));
    EXPECT_EQ(state_.InstallDir, c.installDir);
    EXPECT_TRUE(fs::is_directory(root_ / "c" / c.created));
    // The archive gets the same tidied folder, with its trailing backslash, that the state holds.
    EXPECT_EQ(ArchiveCommandLine(), "zip " + c.installDir + " -directories -overwrite");
    // Cleans up the installed folder and the copied system files, so the next case starts from the
    // sample media alone.
    fs::remove_all(root_ / "c" / c.created);
    for (const auto& e : fs::directory_iterator(OnC("C:\\Windows\\System"))) fs::remove(e);
  }
}

// A folder that is no full path below a root is refused before anything is asked or written,
// and the fields keep what was typed.
TEST_F(HostileInput, FoldersNoAdministratorWouldInstallIntoAreRefused) {
  struct Case {
    std::string dest, because;
  };
  // Reasons follow "because" in the prompt; each case below picks one.
  const std::string notFull = "it is not a full path such as C:\\Vellmar2\\.";
  const std::string root = "it is the root of a drive or share.";
  const Case cases[] = {
      {"relative\\missing\\dir", notFull},
      {"\\Vellmar2", notFull},
      {"C:Vellmar2", notFull},
      {"\\\\server\\", notFull},
      {"C:\\", root},
      {"c:/", root},
      {"C:\\Windows\\..\\", root},
      {"\\\\server\\share", root},
      {"\\\\server\\share\\dir", "it is on a network share or drive."},
      {"C:\\...\\", "a folder name in it is made of dots only."},
      {"C:\\Vellmar2\\..\\..\\...", "a folder name in it is made of dots only."},
      {"\\\\?\\C:\\Vellmar2", "paths that start with \\\\?\\ or \\\\.\\ are not accepted."},
      {"\\\\.\\C:\\Vellmar2", "paths that start with \\\\?\\ or \\\\.\\ are not accepted."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dest);
    scripted::Reset();
    WriteSampleMedia();
    const auto before = std::distance(fs::recursive_directory_iterator(root_), {});
    auto form = OpenDirectoriesForm(session_);
    form->SetText("dest", c.dest);
    // No answer is queued: these folders are refused before the confirmation, so exactly one box
    // is shown.
    EXPECT_FALSE(scripted::RunUntilQuit([&] { scripted::Click(*form, "Command1"); }));
    ASSERT_EQ(scripted::Messages().size(), 1u);
    std::string tidy;
    // The prompt quotes the folder in AddSlash's tidied form, not as typed.
    ASSERT_EQ(MODULE11::AddSlash(c.dest, tidy), err::kOk);
    EXPECT_EQ(scripted::Messages()[0].prompt,
              "Setup cannot install into " + tidy + " because " + c.because);
    EXPECT_EQ(scripted::Messages()[0].caption, "Cannot install!");
    // The field keeps the typed text, whereas the bad-directory refusal resets it to the fixed
    // default.
    EXPECT_EQ(form->Text("dest"), c.dest);
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(root_), {}), before);
  }
}

// An installation folder that was there before is used only when it leads nowhere else and no
// other user owns it or may change it: nothing is written through it or into it.
TEST_F(HostileInput, AnExistingFolderThatIsALinkOrAnotherUsersIsRefused) {
  // The link case targets this folder; it must stay empty afterwards, which proves nothing was
  // written through the link.
  fs::create_directories(OnC("C:\\Windows\\Fonts"));
  struct Case {
    const char* because;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"it is a link to another place.",
       [&] { fs::create_directory_symlink(OnC("C:\\Windows\\Fonts"), OnC("C:\\Vellmar2")); }},
      {"another user owns it and could change what setup places there.",
       [&] {
         fs::create_directory(OnC("C:\\Vellmar2"));
         // chown needs root, so the loop skips this case for other users.
         ASSERT_EQ(chown(OnC("C:\\Vellmar2").c_str(), 65534, 65534), 0);
       }},
      {"other users may change what setup places there; let setup create the folder, or "
       "remove the users' rights to it.",
       [&] {
         fs::create_directory(OnC("C:\\Vellmar2"));
         // perms::all is mode 0777, so every user may write to the folder.
         fs::permissions(OnC("C:\\Vellmar2"), fs::perms::all);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.because);
    // The prefix picks out the chown case, the only one starting with "another".
    if (geteuid() != 0 && std::string(c.because).starts_with("another")) {
      continue;  // only root can give a folder to another user
    }
    scripted::Reset();
    WriteSampleMedia();
    fs::remove(media_ / "zip.args");
    c.make();
    // Counted after make, so the prepared folder or link belongs to the baseline and only the
    // installer's writes would change the count.
    const auto before = std::distance(fs::recursive_directory_iterator(root_), {});
    auto form = OpenDirectoriesForm(session_);
    EXPECT_FALSE(InstallConfirmed(*form));
    ASSERT_EQ(scripted::Messages().size(), 2u);
    EXPECT_EQ(scripted::Messages()[1].prompt,
              std::string("Setup cannot install into C:\\Vellmar2\\ because ") + c.because);
    EXPECT_TRUE(fs::is_empty(OnC("C:\\Windows\\Fonts")));
    EXPECT_FALSE(fs::exists(Sys("dll1.dll")));
    EXPECT_FALSE(fs::exists(media_ / "zip.args"));
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(root_), {}), before);
    // Removes the link itself or the empty folder, so the next case can make its own.
    fs::remove(OnC("C:\\Vellmar2"));
  }
}

// Neither directory is used when another user may move or change a folder that holds it, or
// may change the system folder itself; a folder setup made for it is gone again.
TEST_F(HostileInput, FoldersOthersMayChangeOrMoveAreRefused) {
  struct Case {
    std::string dest, changeable, message;
  };
  // Only the first case has a changeable parent of the installation folder. The other two make the
  // system folder's parent or the system folder itself changeable, and their messages name
  // C:\Windows\System\, so both directories are checked before anything is written.
  const Case cases[] = {
      {"C:\\Apps\\Vellmar2", "C:\\Apps",
       "Setup cannot install into C:\\Apps\\Vellmar2\\ because other users may move or change "
       "C:\\Apps\\, which holds it; remove the users' rights to C:\\Apps\\."},
      {"C:\\Vellmar2", "C:\\Windows",
       "Setup cannot install into C:\\Windows\\System\\ because other users may move or change "
       "C:\\Windows\\, which holds it; remove the users' rights to C:\\Windows\\."},
      {"C:\\Vellmar2", "C:\\Windows\\System",
       "Setup cannot install into C:\\Windows\\System\\ because other users may change what "
       "setup places there; remove the users' rights to it."},
  };
  // C:\Apps exists beforehand and is counted in the baseline, so any Vellmar2 folder setup made
  // below it must be gone again for the count to match.
  fs::create_directories(OnC("C:\\Apps"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changeable);
    scripted::Reset();
    WriteSampleMedia();
    fs::remove(media_ / "zip.args");
    // Write access for others is added to one folder per case and removed at the end of the pass,
    // so the next case starts unchanged.
    fs::permissions(OnC(c.changeable), fs::perms::others_write, fs::perm_options::add);
    const auto before = std::distance(fs::recursive_directory_iterator(root_), {});
    auto form = OpenDirectoriesForm(session_);
    form->SetText("dest", c.dest);
    EXPECT_FALSE(InstallConfirmed(*form));
    ASSERT_EQ(scripted::Messages().size(), 2u);
    EXPECT_EQ(scripted::Messages()[1].prompt, c.message);
    EXPECT_FALSE(fs::exists(Sys("dll1.dll")));
    EXPECT_FALSE(fs::exists(media_ / "zip.args"));
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(root_), {}), before);
    fs::permissions(OnC(c.changeable), fs::perms::others_write, fs::perm_options::remove);
  }
}

}  // namespace
}  // namespace testing_support
