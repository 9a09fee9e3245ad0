// The lock that keeps two setups of a product apart: a file in setup's folder under
// %ProgramData%, opened sharing nothing. A named mutex any user could make first stops nothing.
#include "platform/lock.h"

#include <windows.h>

#include <string>

#include "platform/win32/win32_text.h"
#include "tests/win32/scratch.h"

namespace win32test {
namespace {

class Lock : public Scratch {
 protected:
  static std::wstring LockFile(const std::string& name) {
    return L"C:\\ProgramData\\SetupData\\locks\\" + win32::Wide(name) + L".lock";
  }
  // A name of this test run alone.
  static std::string Name(const char* what) {
    return std::string("test-") + what + "-" + std::to_string(GetCurrentProcessId());
  }
};

TEST_F(Lock, OneHolderAtATimeAndFreeWhenItEnds) {
  const std::string name = Name("one");
  {
    lock::MachineLock first(name);
    ASSERT_TRUE(first.Take(0));
    EXPECT_TRUE(first.Take(0));  // already held
    lock::MachineLock second(name);
    EXPECT_FALSE(second.Take(200));
    EXPECT_FALSE(second.Unavailable());
  }
  // Its holder gone, the file went with it.
  EXPECT_EQ(GetFileAttributesW(LockFile(name).c_str()), INVALID_FILE_ATTRIBUTES);
  lock::MachineLock again(name);
  EXPECT_TRUE(again.Take(0));
}

// What any user could make first under the old name, "Global\<key>", holds nothing up.
TEST_F(Lock, AGlobalMutexOfTheNameStopsNothing) {
  const std::string name = Name("mutex");
  HANDLE mutex = CreateMutexW(nullptr, TRUE, (L"Global\\" + win32::Wide(name)).c_str());
  ASSERT_NE(mutex, nullptr);
  lock::MachineLock lock(name);
  EXPECT_TRUE(lock.Take(0));
  CloseHandle(mutex);
}

// A lock file another process holds open sharing nothing is another setup: busy, not
// unavailable, for as long as it is held.
TEST_F(Lock, ALockFileHeldByAnotherIsBusy) {
  const std::string name = Name("held");
  {
    lock::MachineLock make(name);  // makes the folders
    ASSERT_TRUE(make.Take(0));
  }
  HANDLE other = CreateFileW(LockFile(name).c_str(), GENERIC_READ, 0, nullptr, CREATE_ALWAYS,
                             FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  lock::MachineLock lock(name);
  EXPECT_FALSE(lock.Take(300));
  EXPECT_FALSE(lock.Unavailable());
  CloseHandle(other);
  EXPECT_TRUE(lock.Take(0));
}

TEST_F(Lock, ANameThatIsNoFileNameCannotBeHad) {
  for (const char* name : {"", "a\\b", "a/b", "C:x"}) {
    SCOPED_TRACE(name);
    lock::MachineLock lock(name);
    EXPECT_FALSE(lock.Take(0));
    EXPECT_TRUE(lock.Unavailable());
  }
}

}  // namespace
}  // namespace win32test
