// The version resource of PE files, read from built images, damaged ones and files.
#include "install/file_version.h"

#include <gtest/gtest.h>

#include "tests/fixture.h"
#include "tests/pe_image.h"

namespace testing_support {
namespace {

using MODULE11::FileVersion;
using MODULE11::PeFileVersion;

// Packs four 16-bit parts two per 32-bit word, with the first part in the high half. For example,
// V(10, 0, 19041, 1) is {0x000A0000, 0x4A610001}.
constexpr FileVersion V(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  return {std::uint32_t{a} << 16 | b, std::uint32_t{c} << 16 | d};
}

TEST(FileVersion, ReadFromBothKindsOfHeaders) {
  struct Case {
    FileVersion version;
    const char* text;
  };
  const Case cases[] = {
      {V(2, 0, 0, 7), "2.0.0.7"},
      {V(0, 0, 0, 0), "0.0.0.0"},
      {V(65535, 1, 65535, 2), "65535.1.65535.2"},
      {V(10, 0, 19041, 1), "10.0.19041.1"},
  };
  for (const Case& c : cases) {
    // Each case is built both as a PE32 and as a PE32+ image, whose optional headers differ in
    // size, and both must read the same.
    for (bool wide : {false, true}) {
      SCOPED_TRACE(std::string(c.text) + (wide ? " PE32+" : " PE32"));
      const std::optional<FileVersion> read = PeFileVersion(PeImage{c.version, wide}.Bytes());
      ASSERT_TRUE(read.has_value());
      EXPECT_EQ(*read, c.version);
      EXPECT_EQ(read->Text(), c.text);
    }
  }
}

TEST(FileVersion, NoneWithoutAVersionResource) {
  for (const std::string& bytes :
       {PeImage{}.Bytes(), PeImage{std::nullopt, true}.Bytes(), std::string("old dll1.dll"),
        std::string(), std::string("MZ"), std::string(4096, '\0')}) {
    EXPECT_FALSE(PeFileVersion(bytes).has_value()) << bytes.size() << " bytes";
  }
}

// A file cut anywhere before the end of its version resource has none; nothing is read past
// the end.
TEST(FileVersion, NoneFromATruncatedImage) {
  const std::string whole = PeImage{V(1, 2, 3, 4)}.Bytes();
  // The fixed part of the version ends 52 bytes after its signature. Every prefix that includes it
  // must read the version, and no shorter prefix may.
  const std::size_t versionEnd = PeImage::kSignatureAt + 52;
  // Tries every prefix length, from empty up to one byte short of the whole image.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const std::optional<FileVersion> read = PeFileVersion(std::string_view(whole).substr(0, size));
    EXPECT_EQ(read.has_value(), size >= versionEnd) << size;
  }
}

// Each damage a hostile or broken file can carry: the version is not believed.
TEST(FileVersion, NoneFromDamagedImages) {
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;  // written as 32 bits, little-endian
  };
  // The offsets follow the PE32 layout of the test image. The PE signature at 0x40 puts the
  // 20-byte file header at 0x44 and the optional header at 0x58. Data directories start 96 bytes
  // into it, with their count just before, and resources are the third entry. Section headers
  // follow the 224-byte optional header at 40 bytes each, and rsrc is the file offset of the
  // resource section's data.
  const std::size_t opt = 0x58, dirs = 96, table = opt + 224, rsrc = 0x400;
  const Case cases[] = {
      {"DOS signature", 0, 0x5A4E},
      {"PE header past the end", 0x3C, 0xFFFFFFF0u},
      {"PE signature", 0x40, 0x4551},
      {"no sections", 0x46, 0},
      {"too many sections", 0x46, 0xFFFF},
      {"optional header of unknown kind", opt, 0x10C},
      {"too few directories", opt + dirs - 4, 2},
      {"resources at no section", opt + dirs + 16, 0x9000},
      {"resources where the section's data ends", opt + dirs + 16, 0x2000 + 0x1FC},
      {"resource section past the end", table + 40 + 20, 0x10000},
      {"section's data shorter than the version", table + 40 + 16, 0xC0},
      {"version type is a leaf", rsrc + 28, 0x20},
      {"version directory past the end", rsrc + 28, 0xFFFFFFFFu},
      {"name directory holds nothing", rsrc + 0x20 + 12, 0},
      {"language is a directory", rsrc + 0x4C, 0x80000050u},
      {"data outside every section", rsrc + 0x50, 0x5000},
      {"data shorter than the version", rsrc + 0x54, 60},
      {"version block too short", rsrc + 0x80, 0x00340030},
      {"fixed part too short", rsrc + 0x80, 0x0033005C},
      {"another key", rsrc + 0x86, 0x58},
      {"fixed part's signature", PeImage::kSignatureAt, 0xFEEF04BCu},
  };
  const std::string good = PeImage{V(1, 2, 3, 4)}.Bytes();
  // The undamaged image must read, so each failure below comes from its one change.
  ASSERT_TRUE(PeFileVersion(good).has_value());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    // Overwrites four bytes at the offset, low byte first, on a fresh copy so the damages do not
    // add up.
    for (int i = 0; i < 4; ++i) bytes[c.at + i] = static_cast<char>(c.value >> (8 * i) & 0xFF);
    EXPECT_FALSE(PeFileVersion(bytes).has_value());
  }
}

TEST(FileVersion, SetupsCopyAgainstThePresentFile) {
  using MODULE11::CompareVersions;
  using MODULE11::VersionOrder;
  struct Case {
    std::optional<FileVersion> setups, present;
    VersionOrder order;
  };
  // The result is Undecided when the versions are equal or either one is unknown. Otherwise the
  // high word decides before the low word is looked at, so 2.0.65535.7 is older than 2.1.0.0.
  const Case cases[] = {
      {V(2, 0, 0, 7), V(2, 0, 0, 8), VersionOrder::PresentNewer},
      {V(2, 0, 0, 7), V(3, 0, 0, 0), VersionOrder::PresentNewer},
      {V(2, 0, 65535, 7), V(2, 1, 0, 0), VersionOrder::PresentNewer},  // the higher part counts
      {V(2, 0, 0, 7), V(2, 0, 0, 6), VersionOrder::PresentOlder},
      {V(2, 0, 0, 7), V(1, 9, 9, 9), VersionOrder::PresentOlder},
      {V(2, 0, 0, 7), V(2, 0, 0, 7), VersionOrder::Undecided},
      {V(2, 0, 0, 7), std::nullopt, VersionOrder::Undecided},
      {std::nullopt, V(2, 0, 0, 7), VersionOrder::Undecided},
      {std::nullopt, std::nullopt, VersionOrder::Undecided},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.setups ? c.setups->Text() : "-") + " / " +
                 (c.present ? c.present->Text() : "-"));
    EXPECT_EQ(CompareVersions(c.setups, c.present), c.order);
  }
}

// Uses the Machine fixture, whose WriteMedia places the files that FileVersionOf then reads by
// name.
class FileVersionOfFile : public Machine {};

TEST_F(FileVersionOfFile, ReadThroughTheFileLayer) {
  WriteMedia("velrt20.dll", PeImage{V(2, 0, 0, 7)}.Bytes());
  WriteMedia("plain.dll", "not a program");
  EXPECT_EQ(MODULE11::FileVersionOf("velrt20.dll"), V(2, 0, 0, 7));
  // The lookup ignores case, so VELRT20.DLL finds the file written as velrt20.dll.
  EXPECT_EQ(MODULE11::FileVersionOf("VELRT20.DLL"), V(2, 0, 0, 7));
  // A file that is not a PE image, a name that was never written and C:\Windows all give no
  // version.
  EXPECT_EQ(MODULE11::FileVersionOf("plain.dll"), std::nullopt);
  EXPECT_EQ(MODULE11::FileVersionOf("missing.dll"), std::nullopt);
  EXPECT_EQ(MODULE11::FileVersionOf("C:\\Windows"), std::nullopt);
}

}  // namespace
}  // namespace testing_support
