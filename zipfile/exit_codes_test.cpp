/*
 * Checks that ExitMeaning gives each ExitCode its words for a log, and the fallback for numbers
 * outside the enum, negative and large ones included.
 */
#include "zipfile/exit_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace vzip {
namespace {

struct MeaningCase {
  int code;
  std::string meaning;
};

TEST(ExitMeaning, EachCodeSaysWhatHappened) {
  // 6 is one past kExitStopped, the last code.
  const MeaningCase cases[] = {
      {kExitSuccess, "every file is in place"},
      {kExitBadCommandLine, "bad command line"},
      {kExitDamagedArchive, "the archive is damaged"},
      {kExitRefusedEntry, "an entry was refused"},
      {kExitWriteFailed, "a file could not be written"},
      {kExitStopped, "stopped by the user"},
      {6, "not an exit code of the archive"},
      {-1, "not an exit code of the archive"},
      {259, "not an exit code of the archive"},  // STILL_ACTIVE
  };
  for (const MeaningCase& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ExitMeaning(c.code), c.meaning);
  }
}

}  // namespace
}  // namespace vzip
