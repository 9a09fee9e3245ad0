#pragma once
// A small PE file built in memory, as a compiler leaves one: a DOS header, the PE headers, a
// code section and a resource section, with or without a version resource.
#include <cstdint>
#include <optional>
#include <string>

#include "install/file_version.h"

namespace testing_support {

struct PeImage {
  std::optional<MODULE11::FileVersion> version;  // none: the resources hold only an icon
  bool wide = false;                             // PE32+ (64-bit) headers
  std::string Bytes() const;
  // Where the VS_FIXEDFILEINFO signature sits in Bytes(), when there is a version.
  static constexpr std::size_t kSignatureAt = 0x400 + 0x80 + 40;
};

inline std::string PeImage::Bytes() const {
  std::string b(0x400, '\0');
  auto put16 = [](std::string& s, std::size_t at, std::uint32_t v) {
    if (s.size() < at + 2) s.resize(at + 2);
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8 & 0xFF);
  };
  auto put32 = [&put16](std::string& s, std::size_t at, std::uint32_t v) {
    put16(s, at, v & 0xFFFF);
    put16(s, at + 2, v >> 16);
  };
  b[0] = 'M', b[1] = 'Z';
  put32(b, 0x3C, 0x40);
  b.replace(0x40, 4, std::string("PE\0\0", 4));
  const std::size_t optionalSize = wide ? 240 : 224, dirs = wide ? 112 : 96;
  put16(b, 0x44, wide ? 0x8664 : 0x14C);
  put16(b, 0x46, 2);  // sections
  put16(b, 0x54, optionalSize);
  const std::size_t opt = 0x58;
  put16(b, opt, wide ? 0x20B : 0x10B);
  put32(b, opt + dirs - 4, 16);  // directories

  // The resource section: the root with an icon type and maybe the version type, then one
  // name and one language below each, then the data.
  std::string r(0x80, '\0');
  const bool versioned = version.has_value();
  put16(r, 14, versioned ? 2 : 1);
  put32(r, 16, 3);  // RT_ICON, to an empty directory
  put32(r, 20, 0x80000000u | 0x70);
  if (versioned) {
    put32(r, 24, 16);  // RT_VERSION
    put32(r, 28, 0x80000000u | 0x20);
    put16(r, 0x20 + 14, 1);
    put32(r, 0x30, 1);
    put32(r, 0x34, 0x80000000u | 0x38);
    put16(r, 0x38 + 14, 1);
    put32(r, 0x48, 0x409);
    put32(r, 0x4C, 0x50);
    put32(r, 0x50, 0x2000 + 0x80);  // the data's RVA
    put32(r, 0x54, 92);
    const std::u16string key = u"VS_VERSION_INFO";
    put16(r, 0x80, 92);
    put16(r, 0x82, 52);
    for (std::size_t i = 0; i < key.size(); ++i) put16(r, 0x86 + 2 * i, key[i]);
    put32(r, 0x80 + 40, 0xFEEF04BDu);
    put32(r, 0x80 + 44, 0x10000);
    put32(r, 0x80 + 48, version->ms);
    put32(r, 0x80 + 52, version->ls);
    put32(r, 0x80 + 56, version->ms);
    put32(r, 0x80 + 60, version->ls);
    r.resize(0x80 + 92);
  }
  r.resize(0x200, '\0');

  put32(b, opt + dirs + 16, 0x2000);  // the resource directory
  put32(b, opt + dirs + 20, static_cast<std::uint32_t>(r.size()));
  const std::size_t table = opt + optionalSize;
  b.replace(table, 5, ".text");
  put32(b, table + 8, 0x10);
  put32(b, table + 12, 0x1000);
  put32(b, table + 16, 0x200);
  put32(b, table + 20, 0x200);
  b.replace(table + 40, 5, ".rsrc");
  put32(b, table + 48, static_cast<std::uint32_t>(r.size()));
  put32(b, table + 52, 0x2000);
  put32(b, table + 56, static_cast<std::uint32_t>(r.size()));
  put32(b, table + 60, 0x400);
  b.resize(0x400);
  b[0x200] = '\xC3';  // ret
  return b + r;
}

}  // namespace testing_support
