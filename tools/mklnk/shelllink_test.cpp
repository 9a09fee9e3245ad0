/*
 * Checks the link writer and reader against each other and against fixed offsets of the format, so
 * a writer and reader that agree on a wrong layout still fail. U32 reads little-endian words from
 * the raw bytes. Sample builds a link with a target, a description, a relative path and a working
 * folder.
 */
#include "tools/mklnk/shelllink.h"

#include <gtest/gtest.h>

namespace lnk {
namespace {

// No bounds check: callers pass offsets with at + 4 within the bytes.
std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
  return v;
}

Link Sample() {
  Link l;
  l.target = "C:\\Vellmar2\\bin\\vellmar.exe";
  l.description = "Vellmar Development System 2.0";
  // One common component and two folder components left give "..\..\Vellmar2\bin\vellmar.exe", as
  // checked below.
  l.relativePath = RelativeFrom("c:\\windows\\desktop", l.target);
  l.workingDir = "C:\\Vellmar2\\bin";
  return l;
}

TEST(ShellLink, WrittenLinkParsesBackToItsTarget) {
  std::string error;
  std::optional<std::string> bytes = Write(Sample(), error);
  ASSERT_TRUE(bytes) << error;
  std::optional<Link> back = Read(*bytes, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->target, "C:\\Vellmar2\\bin\\vellmar.exe");
  EXPECT_EQ(back->workingDir, "C:\\Vellmar2\\bin");
  EXPECT_EQ(back->relativePath, "..\\..\\Vellmar2\\bin\\vellmar.exe");
  EXPECT_EQ(back->description, "Vellmar Development System 2.0");
  EXPECT_EQ(back->showCommand, 1u);
}

TEST(ShellLink, LayoutMatchesTheFileFormat) {
  // Fixed positions from the format itself, so a writer and reader that agree on a wrong
  // layout still fail here.
  std::string error;
  std::string b = *Write(Sample(), error);
  EXPECT_EQ(U32(b, 0), 0x4Cu);
  const unsigned char clsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                   0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  EXPECT_EQ(b.substr(4, 16), std::string(reinterpret_cast<const char*>(clsid), 16));
  const std::uint32_t flags = U32(b, 20);
  // Arguments and icon are empty, so 0x20 and 0x40 are absent.
  EXPECT_EQ(flags, 0x02u | 0x04u | 0x08u | 0x10u | 0x80u);  // LinkInfo, name, rel, dir, Unicode
  const std::size_t info = 0x4C;  // no ID list, so LinkInfo follows the header
  const std::uint32_t infoSize = U32(b, info);
  EXPECT_EQ(U32(b, info + 8), 1u);  // VolumeIDAndLocalBasePath
  const std::uint32_t baseAt = U32(b, info + 0x10);
  // 27 characters plus the terminating NUL.
  EXPECT_EQ(b.substr(info + baseAt, 28), std::string("C:\\Vellmar2\\bin\\vellmar.exe\0", 28));
  const std::uint32_t vol = U32(b, info + 0x0C);
  EXPECT_EQ(U32(b, info + vol + 4), 3u);  // DRIVE_FIXED
  // After the LinkInfo: the counted UTF-16 name, starting with its length.
  const std::size_t name = info + infoSize;
  // 30 is the UTF-16 unit count of the description; only its low byte is checked.
  EXPECT_EQ(static_cast<unsigned char>(b[name]), 30);
  EXPECT_EQ(b.substr(name + 2, 4), std::string("V\0e\0", 4));
  EXPECT_EQ(U32(b, b.size() - 4), 0u);  // terminal block
}

TEST(ShellLink, DamagedOrForeignBytesAreRefused) {
  std::string error;
  std::string good = *Write(Sample(), error);
  std::string badClsid = good;
  // Byte 19 is the last of the 16 class-id bytes starting at 4.
  badClsid[19] = 0x47;
  std::string hugeInfo = good;
  // Byte 0x4D is the second byte of the LinkInfo size, which raises it to at least 0x7F00.
  hugeInfo[0x4C + 1] = 0x7F;  // LinkInfo size far past the end
  for (const std::string& bytes :
       {std::string(), good.substr(0, 40), badClsid, hugeInfo, good.substr(0, good.size() - 6)}) {
    error.clear();
    EXPECT_FALSE(Read(bytes, error));
    EXPECT_NE(error, "");
  }
}

TEST(ShellLink, RelativePathAndTargetChecks) {
  EXPECT_EQ(RelativeFrom("C:\\windows\\desktop\\", "c:\\Vellmar2\\dorvel.exe"),
            "..\\..\\Vellmar2\\dorvel.exe");
  EXPECT_EQ(RelativeFrom("C:\\Vellmar2", "C:\\Vellmar2\\bin\\a.exe"), "bin\\a.exe");
  EXPECT_EQ(RelativeFrom("D:\\x", "C:\\a.exe"), "");
  std::string error;
  Link l;
  l.target = "Vellmar2\\bin\\vellmar.exe";
  EXPECT_FALSE(Write(l, error));
  // The 8-bit path stores '?' for each non-ASCII letter, but Read prefers the Unicode path, so the
  // name comes back whole.
  l.target = "C:\\Programme\\Grüße\\x.exe";  // non-ASCII survives through the Unicode fields
  std::optional<Link> back = Read(*Write(l, error), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->target, l.target);
}

}  // namespace
}  // namespace lnk
