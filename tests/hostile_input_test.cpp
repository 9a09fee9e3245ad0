// Hostile installation directories typed into the form: each is refused with the
// bad-directory message or installed exactly where the user confirmed; nothing else.
#include <gtest/gtest.h>

#include "install/module11.h"
#include "tests/fixture.h"
#include "tests/flow.h"

namespace testing_support {
namespace {

const char* const kBadDirectory =
    "The installation directory structure is not correct!\rIt probably contains invalid "
    "characters.";

class HostileInput : public Machine {};

TEST_F(HostileInput, DirectoriesWindowsWouldRefuseAreRefused) {
  const std::string tooLong = "C:\\" + std::string(300, 'a');
  for (const std::string& dest :
       {tooLong, std::string("C:\\CON"), std::string("C:\\nul.txt\\"), std::string("C:\\COM1"),
        std::string("C:\\LPT1\\"), std::string("\\\\server\\share\\dir"), std::string("Q:\\Dir"),
        std::string("C:\\a\"b"), std::string("C:\\a<b>"), std::string("C:\\a*b?"),
        std::string("C:\\tab\there"), std::string("relative\\missing\\dir")}) {
    SCOPED_TRACE(dest.substr(0, 40));
    scripted::Reset();
    WriteSampleMedia();
    const auto before = std::distance(fs::recursive_directory_iterator(root_), {});
    auto form = OpenDirectoriesForm(session_);
    form->SetText("dest", dest);
    EXPECT_FALSE(InstallConfirmed(*form));
    ASSERT_EQ(scripted::Messages().size(), 2u);
    EXPECT_EQ(scripted::Messages()[1].prompt, kBadDirectory);
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(root_), {}), before);
  }
}

TEST_F(HostileInput, AcceptedNamesLandExactlyWhereConfirmed) {
  struct Case {
    std::string dest, installDir, created;
  };
  const Case cases[] = {
      {"C:\\Vellm\xc3\xa4r \xe6\x97\xa5\xe6\x9c\xac",
       "C:\\Vellm\xc3\xa4r\xe6\x97\xa5\xe6\x9c\xac\\", "Vellm\xc3\xa4r\xe6\x97\xa5\xe6\x9c\xac"},
      {"C:\\Trailing...", "C:\\Trailing...\\", "Trailing"},
      {"C:\\Windows\\..\\Up", "C:\\Windows\\..\\Up\\", "Up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dest);
    scripted::Reset();
    WriteSampleMedia();
    fs::remove(media_ / "zip.args");
    auto form = OpenDirectoriesForm(session_);
    form->SetText("dest", c.dest);
    ASSERT_TRUE(InstallConfirmed(*form));
    EXPECT_EQ(state_.InstallDir, c.installDir);
    EXPECT_TRUE(fs::is_directory(root_ / "c" / c.created));
    EXPECT_EQ(ArchiveCommandLine(), "zip " + c.installDir + " -directories -overwrite");
    fs::remove_all(root_ / "c" / c.created);
    for (const auto& e : fs::directory_iterator(OnC("C:\\Windows\\System"))) fs::remove(e);
  }
}

}  // namespace
}  // namespace testing_support
