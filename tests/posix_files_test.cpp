// The POSIX file layer: Windows paths, directory creation codes and atomic copies.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/posix/pathmap.h"
#include "tests/createdir_cases.h"
#include "tests/fixture.h"

namespace testing_support {
namespace {

// Windows drive paths are mapped onto folders below root_, with C: under "c".
class PosixFiles : public Machine {
 protected:
  // Names in a folder, temporary files included.
  std::vector<std::string> List(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    // Directory order is unspecified, so names are sorted before comparing.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(PosixFiles, PathsMapAsWindowsResolvesThem) {
  struct Case {
    std::string in;
    std::string out;  // relative to the drive root; empty: refused with 76
  };
  const Case cases[] = {
      {"C:\\windows\\SYSTEM\\x.dll", "c/Windows/System/x.dll"},
      {"c:/Windows/System/", "c/Windows/System"},
      {"C:\\Dir.\\..\\..\\Windows", "c/Windows"},
      {"C:\\a<b", ""},
      {"C:relative", ""},
      {"\\\\server\\share\\x", ""},
      {"Z:\\x", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string mapped;
    const err::Code code = files::posix::MapPath(c.in, mapped);
    if (c.out.empty()) {
      EXPECT_EQ(code, err::kPathNotFound);
    } else {
      EXPECT_EQ(code, err::kOk);
      EXPECT_EQ(mapped, (root_ / c.out).string());
    }
  }
}

TEST_F(PosixFiles, CreateDirCodes) {
  Spit(media_ / "plain", "x");
  for (const createdir_cases::PathCase& c : createdir_cases::kPaths) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(files::CreateDir(c.path), c.code);
  }
  EXPECT_TRUE(fs::is_directory(media_ / "New" / "Inner"));
  EXPECT_EQ(files::CreateDir("C:\\New"), err::kOk);
  EXPECT_TRUE(fs::is_directory(OnC("C:\\New")));
  EXPECT_EQ(files::CreateDir("Q:\\New"), err::kPathNotFound);  // no such drive
}

TEST(PosixFileCodes, CreateDirFailures) {
  using createdir_cases::Failure;
  // For each failure in the shared table this gives the errno a POSIX call would set, so only the
  // translation in CreateDirCode is tested.
  auto errnoOf = [](Failure f) {
    switch (f) {
      case Failure::Exists:
        return EEXIST;
      case Failure::AccessDenied:
        return EACCES;
      case Failure::WriteProtected:
        return EROFS;
      case Failure::DiskFull:
        return ENOSPC;
      case Failure::QuotaExceeded:
        return EDQUOT;
      case Failure::DeviceError:
        return EIO;
      case Failure::TooManyLinks:
        return EMLINK;
      case Failure::MissingParent:
        return ENOENT;
      case Failure::BadName:
        return EINVAL;
      case Failure::NameTooLong:
        return ENAMETOOLONG;
    }
    // Reached only for a value outside the enumerators, since the switch has a case for each.
    return 0;
  };
  for (const createdir_cases::FailureCase& c : createdir_cases::kFailures) {
    SCOPED_TRACE(static_cast<int>(c.failure));
    EXPECT_EQ(files::posix::CreateDirCode(errnoOf(c.failure)), c.code);
  }
}

TEST_F(PosixFiles, CopyReplacesWholeOrNotAtAll) {
  const fs::path sys = OnC("C:\\Windows\\System");
  // 3 << 20 is 3,145,728 bytes, far more than the three-byte target holds, so a partial copy would
  // show in the comparison.
  WriteMedia("big.bin", std::string(3 << 20, 'n'));
  Spit(sys / "big.bin", "old");
  EXPECT_EQ(files::CopyFile("big.bin", "C:\\Windows\\System\\big.bin"), err::kOk);
  EXPECT_EQ(Slurp(sys / "big.bin"), std::string(3 << 20, 'n'));

  // Read-only target, missing source, missing folder, target is a folder: nothing changes.
  Spit(sys / "ro.dll", "old");
  // Only the owner's read bit is left; the failed copy must leave the old bytes.
  fs::permissions(sys / "ro.dll", fs::perms::owner_read);
  EXPECT_NE(files::CopyFile("big.bin", "C:\\Windows\\System\\ro.dll"), err::kOk);
  EXPECT_EQ(Slurp(sys / "ro.dll"), "old");
  EXPECT_EQ(files::CopyFile("none.bin", "C:\\Windows\\System\\none.bin"), err::kFileNotFound);
  EXPECT_NE(files::CopyFile("big.bin", "C:\\Windows\\NoDir\\big.bin"), err::kOk);
  fs::create_directory(sys / "adir");
  EXPECT_NE(files::CopyFile("big.bin", "C:\\Windows\\System\\adir"), err::kOk);
  // List shows temporary files too, so exactly these three names prove the failed copies left no
  // temporary file or new target behind.
  EXPECT_EQ(List(sys), (std::vector<std::string>{"adir", "big.bin", "ro.dll"}));
}

TEST_F(PosixFiles, DirectoryIsNoFileToRead) {
  files::InFile f;
  // A folder is an access error, not a missing file, and the file stays closed.
  EXPECT_EQ(f.Open("C:\\Windows"), err::kPathFileAccess);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(f.Open("nothing"), err::kFileNotFound);
}

}  // namespace
}  // namespace testing_support

namespace testing_support {
namespace {

// Removal bounded to a folder never reaches what a link or ".." leads to.
TEST_F(PosixFiles, RemovalWithinAFolderNeverLeavesIt) {
  struct Case {
    const char* path;
    err::Code code;
    const char* gone;  // host path below C: that the removal takes, if any
  };
  // Only a file and an empty folder inside the bound are removed; a folder with content is
  // refused, and a path that leaves the bound, through the link, through "..", or from the start,
  // is denied.
  const Case cases[] = {
      {"C:\\Product\\bin\\app.exe", err::kOk, "Product/bin/app.exe"},
      {"C:\\Product\\empty", err::kOk, "Product/empty"},
      {"C:\\Product\\bin", err::kPathFileAccess, nullptr},                    // not empty
      {"C:\\Product\\missing.txt", err::kFileNotFound, nullptr},              //
      {"C:\\Product\\outside\\victim.txt", err::kPermissionDenied, nullptr},  // through a link
      {"C:\\Product\\..\\Victim\\victim.txt", err::kPermissionDenied, nullptr},
      {"C:\\Victim\\victim.txt", err::kPermissionDenied, nullptr},
  };
  // The tree is rebuilt for each case because the successful cases remove part of it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    fs::remove_all(OnC("C:\\Product"));
    fs::create_directories(OnC("C:\\Product\\bin"));
    fs::create_directories(OnC("C:\\Product\\empty"));
    fs::create_directories(OnC("C:\\Victim"));
    Spit(OnC("C:\\Product\\bin\\app.exe"), "app");
    Spit(OnC("C:\\Victim\\victim.txt"), "victim");
    // outside is a link inside the bound that leads to the victim's folder.
    fs::create_directory_symlink(OnC("C:\\Victim"), OnC("C:\\Product\\outside"));
    EXPECT_EQ(files::RemoveWithin(c.path, "C:\\Product"), c.code);
    EXPECT_EQ(Slurp(OnC("C:\\Victim\\victim.txt")), "victim");
    if (c.gone) {
      // symlink_status checks the name itself, so a dangling link left in place would still count
      // as existing.
      EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "c" / c.gone)));
    }
  }
  // A bound that is itself a link is no bound.
  fs::create_directory_symlink(OnC("C:\\Victim"), OnC("C:\\Linked"));
  EXPECT_EQ(files::RemoveWithin("C:\\Linked\\victim.txt", "C:\\Linked"), err::kPermissionDenied);
  EXPECT_EQ(Slurp(OnC("C:\\Victim\\victim.txt")), "victim");
}

}  // namespace
}  // namespace testing_support
