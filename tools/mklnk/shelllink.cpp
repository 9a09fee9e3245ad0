/*
 * Builds and parses the bytes of a shell link. Write lays down the fixed header, then a LinkInfo
 * whose sizes and offsets are back-patched once each piece is placed, then the counted UTF-16
 * strings in flag order and a zero terminal block. Read walks the same layout with a Reader whose
 * bounds-checked reads set a sticky failed flag instead of reading past the end. Utf16 and Utf8
 * convert between Link's UTF-8 and the file's UTF-16, and RelativeFrom compares path components
 * with winnames folding.
 */
#include "tools/mklnk/shelllink.h"

#include <array>
#include <vector>

#include "platform/utf8.h"
#include "platform/winnames.h"

namespace lnk {
namespace {

constexpr std::uint32_t kHeaderSize = 0x4C;
// 00021401-0000-0000-C000-000000000046 as stored: the first three groups little-endian.
constexpr std::array<unsigned char, 16> kLinkClsid = {
    0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
// Write never sets kHasLinkTargetIdList; Read only skips such a list when another writer included
// one.
enum Flags : std::uint32_t {
  kHasLinkTargetIdList = 0x01,
  kHasLinkInfo = 0x02,
  kHasName = 0x04,
  kHasRelativePath = 0x08,
  kHasWorkingDir = 0x10,
  kHasArguments = 0x20,
  kHasIconLocation = 0x40,
  kIsUnicode = 0x80,
};
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x01;
constexpr std::uint32_t kFileAttributeArchive = 0x20;
constexpr std::uint32_t kDriveFixed = 3;
// A LinkInfo header of 0x24 bytes or more carries the Unicode base path and suffix offsets at 0x1C
// and 0x20.
constexpr std::uint32_t kLinkInfoHeaderWithUnicode = 0x24;

// Appends the value low byte first. For example, 0x4C with 4 bytes gives 4C 00 00 00; with bytes =
// 2 only the low 16 bits are kept.
void Le(std::string& out, std::uint32_t v, int bytes = 4) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Overwrites 4 bytes already reserved at at, for sizes and offsets known only after later data is
// appended.
void Patch(std::string& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::u16string Utf16(std::string_view s) {
  std::u16string r;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    std::uint32_t cp = b;
    // The lead byte gives the count of continuation bytes, and 0x3F >> more keeps its payload
    // bits. For C3 A9, more = 1 and the mask is 0x1F, so cp = 0x03, then (0x03 << 6) | 0x29 =
    // 0xE9. Bytes are not validated, and a byte below 0xC0 is taken alone.
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (more) cp = b & (0x3F >> more);
    ++i;
    for (int k = 0; k < more && i < s.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    // Code points above the BMP become a surrogate pair. For example, 0x1F600 - 0x10000 = 0xF600
    // gives 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      r.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      r.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      r.push_back(static_cast<char16_t>(cp));
    }
  }
  return r;
}

std::string Utf8(std::u16string_view s) {
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::uint32_t cp = s[i];
    // A high surrogate is joined with the next unit: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600. A high surrogate in the last position is passed on alone.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size())
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
    utf8::Append(r, cp);
  }
  return r;
}

// The 8-bit copy of a path for readers that ignore the Unicode fields: ASCII kept, the rest '?'.
std::string Ansi(std::string_view s) {
  std::string r;
  for (char16_t c : Utf16(s)) r += c < 0x80 ? static_cast<char>(c) : '?';
  return r;
}

// The 2-byte count is in UTF-16 units, not bytes, with no terminating zero.
void CountedString(std::string& out, std::string_view text) {
  std::u16string w = Utf16(text);
  Le(out, static_cast<std::uint32_t>(w.size()), 2);
  for (char16_t c : w) Le(out, c, 2);
}

// failed is sticky. Once set, At returns 0, so callers can make a run of reads and check failed
// once afterwards.
struct Reader {
  std::string_view b;
  bool failed = false;
  std::uint32_t At(std::size_t pos, int n) {
    // The check is written as size - pos < n so that pos + n cannot overflow.
    if (pos > b.size() || b.size() - pos < static_cast<std::size_t>(n)) {
      failed = true;
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
      v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[pos + i])) << (8 * i);
    return v;
  }
  std::string CString(std::size_t pos) {
    // A string without a NUL before the end of the view, or starting past it, fails.
    std::size_t end = pos < b.size() ? b.find('\0', pos) : std::string_view::npos;
    if (end == std::string_view::npos) {
      failed = true;
      return {};
    }
    return std::string(b.substr(pos, end - pos));
  }
  // Reads 2-byte units up to a zero unit; running off the end sets failed and returns what was
  // gathered.
  std::string WString(std::size_t pos) {
    std::u16string w;
    for (;; pos += 2) {
      char16_t c = static_cast<char16_t>(At(pos, 2));
      if (failed || c == 0) break;
      w += c;
    }
    return Utf8(w);
  }
};

bool IsLocalAbsolute(std::string_view p) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // Only a drive letter followed by ":\" passes; "C:x", "C:/x" and paths starting with "\\" are
  // refused.
  return p.size() >= 3 && letter(p[0]) && p[1] == ':' && p[2] == '\\';
}

// Splits on either slash and drops empty components, so "C:\a\\b\" gives {"C:", "a", "b"}.
std::vector<std::string> Components(std::string_view p) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : p) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

}  // namespace

std::string RelativeFrom(std::string_view linkFolder, std::string_view target) {
  std::vector<std::string> from = Components(linkFolder), to = Components(target);
  // The first components, the drives, must match under folding; otherwise there is no relative
  // path.
  if (from.empty() || to.empty() || !winnames::SameFolded(from[0], to[0])) return {};
  std::size_t common = 0;
  // Stopping at to.size() - 1 keeps the target's file name out of the common part. For
  // "C:\Vellmar2" and "C:\Vellmar2\bin\a.exe", common = 2, no "..\" is added, and the result is
  // "bin\a.exe".
  while (common < from.size() && common < to.size() - 1 &&
         winnames::SameFolded(from[common], to[common]))
    ++common;
  std::string r;
  for (std::size_t i = common; i < from.size(); ++i) r += "..\\";
  for (std::size_t i = common; i < to.size(); ++i) r += to[i] + (i + 1 < to.size() ? "\\" : "");
  return r;
}

std::optional<std::string> Write(const Link& link, std::string& error) {
  if (!IsLocalAbsolute(link.target)) {
    error = "the target must be an absolute path on a drive, like C:\\Dir\\file.exe";
    return std::nullopt;
  }
  // LinkInfo and Unicode are always set; each string flag is set only for a non-empty string, so
  // an empty string is never written and comes back empty from Read.
  std::uint32_t flags = kHasLinkInfo | kIsUnicode;
  if (!link.description.empty()) flags |= kHasName;
  if (!link.relativePath.empty()) flags |= kHasRelativePath;
  if (!link.workingDir.empty()) flags |= kHasWorkingDir;
  if (!link.arguments.empty()) flags |= kHasArguments;
  if (!link.iconPath.empty()) flags |= kHasIconLocation;

  std::string out;
  Le(out, kHeaderSize);
  out.append(reinterpret_cast<const char*>(kLinkClsid.data()), kLinkClsid.size());
  Le(out, flags);
  Le(out, kFileAttributeArchive);
  out.append(24, '\0');  // creation, access and write times: not known when the link is made
  Le(out, 0);            // target size: not known either
  // A negative icon index is stored in 32-bit two's complement form, and Read casts it back to
  // int.
  Le(out, static_cast<std::uint32_t>(link.iconIndex));
  Le(out, link.showCommand);
  Le(out, 0, 2);  // no hot key
  // The header is 4+16+4+4+24+4+4+4+2+10 = 76 bytes, equal to kHeaderSize; these 10 zero bytes end
  // it.
  out.append(10, '\0');

  // LinkInfo: header with the Unicode offsets, VolumeID, the 8-bit base path and suffix,
  // then the same two as UTF-16.
  const std::size_t info = out.size();
  Le(out, 0);  // size, patched below
  Le(out, kLinkInfoHeaderWithUnicode);
  Le(out, kVolumeIdAndLocalBasePath);
  // The offset fields start at 0x0C of the LinkInfo; with six of them the header ends at 0x0C + 24
  // = 0x24, matching kLinkInfoHeaderWithUnicode.
  const std::size_t offsets = out.size();
  out.append(6 * 4, '\0');  // VolumeID, base path, network, suffix, Unicode base path, suffix

  Patch(out, offsets, static_cast<std::uint32_t>(out.size() - info));
  const std::size_t vol = out.size();
  Le(out, 0);  // VolumeID size, patched below
  Le(out, kDriveFixed);
  Le(out, 0);     // serial number: unknown on the target machine
  // Four 4-byte fields come before the label, so its offset 0x10 points at the single NUL. The
  // VolumeID is 17 bytes.
  Le(out, 0x10);  // label offset
  out += '\0';    // empty volume label
  Patch(out, vol, static_cast<std::uint32_t>(out.size() - vol));

  // Each offset is patched, relative to the LinkInfo start, just before its data is appended. The
  // network offset at 0x14 stays zero, and both suffixes are empty, so the base path alone is the
  // target.
  Patch(out, offsets + 4, static_cast<std::uint32_t>(out.size() - info));
  out += Ansi(link.target);
  out += '\0';
  Patch(out, offsets + 12, static_cast<std::uint32_t>(out.size() - info));
  out += '\0';  // empty common path suffix
  Patch(out, offsets + 16, static_cast<std::uint32_t>(out.size() - info));
  for (char16_t c : Utf16(link.target)) Le(out, c, 2);
  Le(out, 0, 2);
  Patch(out, offsets + 20, static_cast<std::uint32_t>(out.size() - info));
  Le(out, 0, 2);
  // The size is patched last so that it covers the Unicode suffix too.
  Patch(out, info, static_cast<std::uint32_t>(out.size() - info));

  // This order must match the strings and bits arrays in Read.
  if (flags & kHasName) CountedString(out, link.description);
  if (flags & kHasRelativePath) CountedString(out, link.relativePath);
  if (flags & kHasWorkingDir) CountedString(out, link.workingDir);
  if (flags & kHasArguments) CountedString(out, link.arguments);
  if (flags & kHasIconLocation) CountedString(out, link.iconPath);
  Le(out, 0);  // terminal block: no extra data
  return out;
}

std::optional<Link> Read(std::string_view bytes, std::string& error) {
  Reader r{bytes};
  // On a short input the first read fails and returns 0, not 0x4C, so the size check refuses it
  // before substr runs.
  if (r.At(0, 4) != kHeaderSize || bytes.size() < kHeaderSize ||
      bytes.substr(4, 16) !=
          std::string_view(reinterpret_cast<const char*>(kLinkClsid.data()), kLinkClsid.size())) {
    error = "not a shell link: wrong header size or class id";
    return std::nullopt;
  }
  Link link;
  const std::uint32_t flags = r.At(20, 4);
  // 4+16+4+4+24+4 = 56 bytes precede the icon index, and the show command follows at 60.
  link.iconIndex = static_cast<int>(r.At(56, 4));
  link.showCommand = r.At(60, 4);
  std::size_t pos = kHeaderSize;
  // An item-ID list starts with its 2-byte size and is skipped without being parsed.
  if (flags & kHasLinkTargetIdList) pos += 2 + r.At(pos, 2);
  if (!(flags & kHasLinkInfo)) {
    error = "the link carries no LinkInfo with a local path";
    return std::nullopt;
  }
  const std::size_t info = pos;
  const std::uint32_t infoSize = r.At(info, 4), infoHeader = r.At(info + 4, 4);
  const std::uint32_t infoFlags = r.At(info + 8, 4);
  // 0x1C covers the header through the suffix offset. r.failed is checked first, so bytes.size() -
  // info is only computed once info lies within the bytes.
  if (r.failed || infoSize < 0x1C || infoSize > bytes.size() - info || infoHeader < 0x1C ||
      !(infoFlags & kVolumeIdAndLocalBasePath)) {
    error = "the LinkInfo is malformed or names no local path";
    return std::nullopt;
  }
  // A second Reader limited to the LinkInfo keeps its offsets from reaching past it.
  Reader in{bytes.substr(info, infoSize)};
  std::string base, suffix;
  // The Unicode offsets are preferred when present; older headers give the 8-bit fields, which are
  // copied byte for byte without conversion.
  if (infoHeader >= kLinkInfoHeaderWithUnicode) {
    base = in.WString(in.At(0x1C, 4));
    suffix = in.WString(in.At(0x20, 4));
  } else {
    base = in.CString(in.At(0x10, 4));
    suffix = in.CString(in.At(0x18, 4));
  }
  if (in.failed || base.empty()) {
    error = "the LinkInfo's local path runs past its end";
    return std::nullopt;
  }
  link.target = base + suffix;
  // The next field starts at the declared size, whatever the parsed strings used.
  pos = info + infoSize;

  std::string* strings[] = {&link.description, &link.relativePath, &link.workingDir,
                            &link.arguments, &link.iconPath};
  const std::uint32_t bits[] = {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments,
                                kHasIconLocation};
  // For a non-Unicode link each byte becomes one UTF-16 unit. Reads past the end only set
  // r.failed, which is checked below.
  const int unit = (flags & kIsUnicode) ? 2 : 1;
  for (int k = 0; k < 5; ++k) {
    if (!(flags & bits[k])) continue;
    std::uint32_t n = r.At(pos, 2);
    pos += 2;
    std::u16string w;
    for (std::uint32_t i = 0; i < n; ++i) w += static_cast<char16_t>(r.At(pos + i * unit, unit));
    pos += static_cast<std::size_t>(n) * unit;
    *strings[k] = Utf8(w);
  }
  // Extra-data blocks up to the terminal block (a size below 4).
  while (!r.failed) {
    std::uint32_t size = r.At(pos, 4);
    // Each block starts with its own size, which is at least 4, so pos always advances.
    if (size < 4) break;
    pos += size;
  }
  if (r.failed) {
    error = "the link is truncated";
    return std::nullopt;
  }
  return link;
}

}  // namespace lnk
