// Typed folders turned into the folder Windows really makes, or refused.
#include "install/full_path.h"

#include <gtest/gtest.h>

namespace testing_support {
namespace {

using Form = MODULE11::FinalFolder::Form;

TEST(FullPath, EachTypedFormIsTheFolderWindowsMakesOrRefused) {
  struct Case {
    const char* typed;  // tidied: no blanks, a trailing backslash
    Form form;
    // The folder defaults to empty, so every case without one also checks that a refused form
    // carries no folder.
    const char* folder = "";
  };
  const Case cases[] = {
      {"C:\\Vellmar2\\", Form::Full, "C:\\Vellmar2\\"},
      {"C:\\...\\", Form::DotsOnly},  // Windows makes C:\...\ into C:\ without the backslash
      {"C:\\Apps\\...\\", Form::DotsOnly},
      {"C:\\Apps\\..\\..\\", Form::Root},
      {"C:\\x\\..\\", Form::Root},
      {"C:\\x\\..\\y\\", Form::Full, "C:\\y\\"},
      {"C:\\Trailing...\\", Form::Full, "C:\\Trailing\\"},
      {"C:\\a.\\b..\\", Form::Full, "C:\\a\\b\\"},
      {"C:\\CON.\\..\\x\\", Form::Full, "C:\\x\\"},  // ".." is resolved before names
      {"c:/a//b/./\\", Form::Full, "c:\\a\\b\\"},
      {"C:\\x::$INDEX_ALLOCATION\\", Form::BadName},
      {"C:\\x:stream\\", Form::BadName},
      {"C:\\CON\\", Form::BadName},
      {"C:\\nul.txt\\", Form::BadName},
      {"C:\\Apps\\COM1.log\\x\\", Form::BadName},
      {"C:\\lpt9\\", Form::BadName},
      {"C:\\a|b\\", Form::BadName},
      {"\\\\server\\share\\dir\\", Form::Network},
      {"//server/share/dir/", Form::Network},
      {"\\\\server\\share\\", Form::Root},
      {"\\\\server\\", Form::NotFull},
      {"\\\\?\\C:\\x\\", Form::DevicePrefix},
      {"\\\\.\\C:\\x\\", Form::DevicePrefix},
      {"C:x\\", Form::NotFull},
      {"\\x\\", Form::NotFull},
      {"x\\", Form::NotFull},
      {"C:\\", Form::Root},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each typed text is judged on its own, and SCOPED_TRACE names it in any failure.
    const MODULE11::FinalFolder f = MODULE11::FinalForm(c.typed);
    EXPECT_EQ(f.form, c.form);
    EXPECT_EQ(f.folder, c.folder);
  }
}

}  // namespace
}  // namespace testing_support
