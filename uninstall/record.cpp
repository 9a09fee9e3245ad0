/*
 * Turns an install record into line-based text and back, and merges two records of the same
 * install. Each line is a kind word and its fields, separated by tabs, escaped and ended by CRLF.
 * The text opens with a header naming format 1 and closes with a check line holding the CRC-32 of
 * everything before it. ReadRecord accepts only that exact format and rejects any unknown kind,
 * wrong field count or failed check, while NewerRecordKey pulls just the key out of a record with
 * a higher format number. MergeRecords folds an older record into a newer one, the newer values
 * winning.
 */
#include "uninstall/record.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <unordered_set>

#include "platform/digits.h"
#include "platform/winnames.h"

namespace uninstall {

namespace {

// The header names the format; a later one may hold lines this program does not know.
constexpr std::string_view kHeaderWords = "setup install record ";
// Written into the header and compared exactly by ReadRecord; any larger number is left to
// NewerRecordKey.
constexpr std::uint64_t kFormat = 1;

// Tabs and line breaks separate; '%' escapes them inside a value.
std::string Escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Each of these becomes '%' and two hex digits, a tab for example "%09", so no value can hold
    // a separator or line break; '%' itself is escaped so Unescape can tell the two apart.
    if (c == '%' || c == '\t' || c == '\r' || c == '\n') {
      out += '%';
      digits::Append(out, static_cast<unsigned char>(c), 2, 16, true);
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // A '%' needs two more characters after it: "ab%4" ends early and the whole value is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    const std::string hex(text.substr(i + 1, 2));
    if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
        !std::isxdigit(static_cast<unsigned char>(hex[1])))
      return std::nullopt;
    // Either letter case is accepted, since both isxdigit and strtoul take it.
    out += static_cast<char>(std::strtoul(hex.c_str(), nullptr, 16));
    i += 2;
  }
  return out;
}

// Always yields at least one piece: an empty line gives one empty piece, and a trailing separator
// gives an empty last piece, which ReadRecord relies on.
std::vector<std::string_view> Split(std::string_view line, char sep) {
  std::vector<std::string_view> out;
  for (std::size_t start = 0;;) {
    const std::size_t end = line.find(sep, start);
    out.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

std::optional<std::uint64_t> Number(std::string_view text, int base = 10) {
  // Only lowercase a to f count as hex digits, and at most 20 characters are read.
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else
      return std::nullopt;
    if (d >= base) return std::nullopt;
    v = v * base + static_cast<std::uint64_t>(d);
  }
  return v;
}

std::string Hex(std::uint32_t v) {
  return digits::Hex(v, 8);
}

void Line(std::string& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view f : fields) {
    if (!first) out += '\t';
    out += Escape(f);
    first = false;
  }
  out += "\r\n";
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
  while (!bytes.empty()) {
    // zlib takes the length as a uInt, so the text is fed in pieces of at most 2^30 bytes, each
    // one continuing the running CRC.
    const uInt n = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<uInt>(bytes.size());
    crc = static_cast<std::uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), n));
    bytes.remove_prefix(n);
  }
  return crc;
}

std::string WriteRecord(const InstallRecord& r) {
  std::string out(kHeaderWords);
  out += std::to_string(kFormat) + "\r\n";
  Line(out, {"product", r.product});
  Line(out, {"version", r.version});
  Line(out, {"publisher", r.publisher});
  Line(out, {"key", r.key});
  Line(out, {"folder", r.installDir, r.createdInstallDir ? "created" : "existed"});
  for (const std::string& d : r.systemDirs) Line(out, {"system-folder", d});
  for (const std::string& s : r.switches) Line(out, {"switches", s});
  for (const auto& f : r.systemFiles) {
    const char* before = f.shared ? "shared" : f.existedBefore ? "existed" : "created";
    if (f.checked)
      Line(out, {"system", f.path, before, std::to_string(f.size), Hex(f.crc)});
    else
      Line(out, {"system", f.path, before});
  }
  for (const auto& s : r.shortcuts)
    Line(out, {"shortcut", s.path, std::to_string(s.size), Hex(s.crc)});
  for (const std::string& d : r.productFolders) Line(out, {"product-folder", d});
  for (const auto& f : r.productFiles)
    Line(out, {"product-file", f.path, std::to_string(f.size), f.modified});
  // The check covers the header and every line above it byte for byte, line breaks included.
  out += "check\t" + Hex(Crc32(out)) + "\r\n";
  return out;
}

std::optional<InstallRecord> ReadRecord(std::string_view text) {
  const std::size_t checkAt = text.rfind("check\t");
  // The last "check\t" counts only at the start of a line; escaping keeps tabs out of values, so a
  // value cannot end in it.
  if (checkAt == std::string_view::npos || (checkAt > 0 && text[checkAt - 1] != '\n'))
    return std::nullopt;
  const std::string_view body = text.substr(0, checkAt);
  // Everything from the check line on must be that one line alone, with the CRC recomputed over
  // the body, so trailing text or any changed byte rejects the record.
  if (text.substr(checkAt) != "check\t" + Hex(Crc32(body)) + "\r\n") return std::nullopt;
  const std::string header = std::string(kHeaderWords) + std::to_string(kFormat) + "\r\n";
  // A record of any other format fails here, a newer one included.
  if (!body.starts_with(header)) return std::nullopt;

  InstallRecord r;
  bool sawFolder = false;
  std::vector<std::string_view> lines = Split(body.substr(header.size()), '\n');
  // The body ends in a line break, so the last piece is empty; with no lines at all the list ends
  // up empty and the missing folder line rejects the record.
  lines.pop_back();  // after the last line break
  for (std::string_view raw : lines) {
    if (raw.empty() || raw.back() != '\r') return std::nullopt;
    std::vector<std::string> f;
    for (std::string_view field : Split(raw.substr(0, raw.size() - 1), '\t')) {
      auto value = Unescape(field);
      if (!value) return std::nullopt;
      f.push_back(*value);
    }
    // Split always returns at least one piece, so the kind is always there.
    const std::string& kind = f[0];
    auto fields = [&f](std::size_t n) { return f.size() == n; };
    if (kind == "product" && fields(2)) {
      r.product = f[1];
    } else if (kind == "version" && fields(2)) {
      r.version = f[1];
    } else if (kind == "publisher" && fields(2)) {
      r.publisher = f[1];
    } else if (kind == "key" && fields(2)) {
      r.key = f[1];
    } else if (kind == "folder" && fields(3) && (f[2] == "created" || f[2] == "existed")) {
      r.installDir = f[1];
      r.createdInstallDir = f[2] == "created";
      sawFolder = true;
    } else if (kind == "system-folder" && fields(2)) {
      r.systemDirs.push_back(f[1]);
    } else if (kind == "switches" && fields(2)) {
      r.switches.push_back(f[1]);
    } else if (kind == "system" && (fields(3) || fields(5)) &&
               (f[2] == "created" || f[2] == "existed" || f[2] == "shared")) {
      // Both "existed" and "shared" set existedBefore; only "shared" sets shared.
      InstallRecord::SystemFile file{f[1], f[2] != "created", f[2] == "shared"};
      if (fields(5)) {
        auto size = Number(f[3]);
        auto crc = Number(f[4], 16);
        // The CRC must be exactly eight hex digits, so it fits in the 32 bits it is cast to.
        if (!size || !crc || f[4].size() != 8) return std::nullopt;
        file.checked = true;
        file.size = *size;
        file.crc = static_cast<std::uint32_t>(*crc);
      }
      r.systemFiles.push_back(file);
    } else if (kind == "shortcut" && fields(4)) {
      auto size = Number(f[2]);
      auto crc = Number(f[3], 16);
      if (!size || !crc || f[3].size() != 8) return std::nullopt;
      r.shortcuts.push_back({f[1], *size, static_cast<std::uint32_t>(*crc)});
    } else if (kind == "product-folder" && fields(2)) {
      r.productFolders.push_back(f[1]);
    } else if (kind == "product-file" && fields(4)) {
      auto size = Number(f[2]);
      if (!size) return std::nullopt;
      r.productFiles.push_back({f[1], *size, f[3]});
    } else {
      return std::nullopt;
    }
  }
  // Only the folder line and a non-empty key are required; every other line may be absent.
  if (!sawFolder || r.key.empty()) return std::nullopt;
  return r;
}

std::optional<std::string> NewerRecordKey(std::string_view text) {
  if (!text.starts_with(kHeaderWords)) return std::nullopt;
  const std::size_t end = text.find("\r\n");
  if (end == std::string_view::npos) return std::nullopt;
  const auto format = Number(text.substr(kHeaderWords.size(), end - kHeaderWords.size()));
  if (!format || *format <= kFormat) return std::nullopt;
  const std::size_t at = text.find("\nkey\t");
  const std::size_t stop = at == std::string_view::npos ? at : text.find('\r', at + 5);
  // A newer record with no key line, or an unreadable one, yields an empty key rather than
  // nothing, so the caller still learns that a newer format is present.
  if (stop == std::string_view::npos) return std::string();
  return Unescape(text.substr(at + 5, stop - at - 5)).value_or(std::string());
}

InstallRecord MergeRecords(const InstallRecord& older, const InstallRecord& newer) {
  InstallRecord m = newer;
  // The install folder counts as created if either install created it.
  m.createdInstallDir = older.createdInstallDir || newer.createdInstallDir;
  // The older switches come first, then the newer ones; duplicates are kept.
  m.switches = older.switches;
  m.switches.insert(m.switches.end(), newer.switches.begin(), newer.switches.end());
  // Each older entry is looked up by path: a record may list millions of product files.
  auto addMissing = [](auto& into, const auto& from, auto pathOf) {
    into.reserve(into.size() + from.size());  // the views below stay valid
    std::unordered_set<decltype(pathOf(into.front()))> have;
    have.reserve(into.size() + from.size());
    for (const auto& item : into) have.insert(pathOf(item));
    for (const auto& item : from)
      if (have.insert(pathOf(item)).second) into.push_back(item);
  };
  auto plain = [](const std::string& s) -> std::string_view { return s; };
  auto pathOf = [](const auto& item) -> std::string_view { return item.path; };
  // System folders and files are typed by people, so "c:\windows\system" is the same place.
  auto folded = [](const std::string& s) { return winnames::Folded(s); };
  auto foldedPath = [](const auto& item) { return winnames::Folded(item.path); };
  addMissing(m.systemDirs, older.systemDirs, folded);
  // A system file the first install created is still setup's own after the second replaced it.
  for (auto& f : m.systemFiles) {
    auto it = std::find_if(older.systemFiles.begin(), older.systemFiles.end(),
                           [&](const auto& o) { return winnames::SameFolded(o.path, f.path); });
    if (it == older.systemFiles.end()) continue;
    // Example: the first install created a file, and the second found it already there and
    // recorded "existed"; the merged record still says created.
    f.existedBefore = it->existedBefore;
    f.shared = it->shared;
  }
  addMissing(m.systemFiles, older.systemFiles, foldedPath);
  addMissing(m.shortcuts, older.shortcuts, pathOf);
  addMissing(m.productFiles, older.productFiles, pathOf);
  addMissing(m.productFolders, older.productFolders, plain);
  std::sort(m.productFolders.begin(),
            m.productFolders.end());  // a parent sorts before its children
  return m;
}

}  // namespace uninstall
