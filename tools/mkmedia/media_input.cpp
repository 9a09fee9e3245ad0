/*
 * Checks a MediaInput against what setup.exe and the media can take, and derives from it what
 * setup.inf and product.txt hold and the bytes of eula.txt. Check runs the file-system checks and,
 * through CheckSetupInf, the ones that read no file, in a fixed order, and returns the first
 * reason as a sentence; an empty string means the input is accepted. SetupInfOf and ProductInfoOf
 * only copy fields, so callers run the checks before them. AgreementText works on bytes already
 * read and reports its own reasons.
 */
#include "tools/mkmedia/media_input.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "mediaformat/code_page.h"
#include "platform/utf8.h"
#include "platform/winnames.h"

namespace fs = std::filesystem;

namespace media {
namespace {

// Every byte below 32 counts, so tab, CR and LF all fail; DEL (127) and bytes of 128 and up pass
// here.
bool HasControl(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// A line of setup.inf: one line, in the code page.
std::string CheckLine(std::string_view what, std::string_view text) {
  std::string bytes;
  // The control check runs before the encoding, so a line break is reported as such and not as a
  // character the code page lacks.
  if (HasControl(text))
    return "The " + std::string(what) + " " + Quoted(text) +
           " holds a line break or another control character; setup.inf keeps it on one line.";
  // Only ToCodePage's success is used; the encoded bytes are thrown away.
  if (!mediaformat::ToCodePage(text, bytes))
    return "The " + std::string(what) + " " + Quoted(text) +
           " has a character that Windows-1252, the code page setup.inf is read in, lacks.";
  return {};
}

}  // namespace

mediaformat::ProductInfo ProductInfoOf(const MediaInput& in) {
  return {in.key, in.version, in.publisher};
}

std::string CheckSetupInf(const MediaInput& in) {
  if (std::string why = CheckLine("title", in.title); !why.empty()) return why;
  if (std::string why = CheckLine("installation directory", in.installDir); !why.empty())
    return why;
  // setup.exe removes every blank from the directory before it uses it.
  if (in.installDir.find(' ') != std::string::npos || in.installDir.empty())
    return "The installation directory " + Quoted(in.installDir) +
           " is empty or has blanks, which setup.exe removes from it.";
  // The test shows the limit: 52 names are refused with "at most 51".
  const std::size_t most = mediaformat::kMaxSystemFiles;
  if (in.systemFiles.size() > most)
    return "There are " + std::to_string(in.systemFiles.size()) +
           " system files; setup.inf holds at most " + std::to_string(most) + ".";
  // taken starts out holding the media's own names, so one insert catches both a repeated name and
  // a clash with the media; names are compared after winnames::Folded, so "SETUP.EXE" is caught
  // against setup.exe.
  std::set<std::string> taken;
  for (std::string_view own : kMediaNames) taken.insert(std::string(own));
  for (const std::string& path : in.systemFiles) {
    // Only the name part is checked, as setup.inf holds names: two paths in different folders with
    // one name clash.
    const std::string name = fs::path(path).filename().string();
    std::string bytes;
    if (!winnames::IsPlainName(name) || !mediaformat::ToCodePage(name, bytes))
      return "The system file name " + Quoted(name) + " is not a plain Windows file name.";
    if (!taken.insert(winnames::Folded(name)).second)
      return "The system file name " + Quoted(name) + " is used twice or by the media itself.";
  }
  return {};
}

std::string Check(const MediaInput& in) {
  std::error_code ec;
  // Errors land in ec and are not reported, so a path that cannot be examined counts as missing.
  if (!fs::is_directory(in.product, ec))
    return "The product folder " + Quoted(in.product) + " is missing.";
  // With ec, an iterator that cannot open the folder equals the end iterator too, so an unreadable
  // folder is also reported as empty.
  if (fs::directory_iterator(in.product, ec) == fs::directory_iterator())
    return "The product folder " + Quoted(in.product) + " is empty.";
  // Key, version and publisher are optional, so empty values pass; only a control byte or bytes
  // that are not UTF-8 refuse them.
  for (const auto& [what, value] : {std::pair<const char*, const std::string*>{"key", &in.key},
                                    {"version", &in.version},
                                    {"publisher", &in.publisher}})
    if (HasControl(*value) || !utf8::Valid(*value))
      return "The " + std::string(what) + " " + Quoted(*value) +
             " holds a line break, another control character or bytes that are not UTF-8.";
  // With several faults, the reason given follows this order: product folder, product fields,
  // setup.inf lines and names, then the files.
  if (std::string why = CheckSetupInf(in); !why.empty()) return why;
  for (const std::string& path : in.systemFiles)
    if (!fs::is_regular_file(path, ec)) return "The system file " + Quoted(path) + " is missing.";
  for (const auto& [what, path] :
       {std::pair{"agreement file", in.agreement}, std::pair{"setup program", in.setupExe},
        std::pair{"archive stub", in.zipStub}})
    if (!fs::is_regular_file(path, ec))
      return "The " + std::string(what) + " " + Quoted(path) + " is missing.";
  // The certificate is checked only when given; the password is never checked.
  if (!in.certificate.empty() && !fs::is_regular_file(in.certificate, ec))
    return "The certificate " + Quoted(in.certificate) + " is missing.";
  return {};
}

mediaformat::SetupInf SetupInfOf(const MediaInput& in) {
  mediaformat::SetupInf inf{in.title, in.installDir, {}};
  for (const std::string& path : in.systemFiles)
    inf.systemFiles.push_back(fs::path(path).filename().string());
  return inf;
}

bool AgreementText(std::string_view file, std::string& out, std::string& error) {
  // A UTF-8 byte-order mark is dropped first, so it never reaches eula.txt.
  if (file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);
  std::string bytes;
  // Pure ASCII is valid UTF-8 and goes through ToCodePage; only bytes that are not UTF-8 are taken
  // as Windows-1252 unchanged.
  if (utf8::Valid(file)) {
    if (!mediaformat::ToCodePage(file, bytes)) {
      error = "The agreement has a character that Windows-1252 lacks.";
      return false;
    }
  } else {
    bytes = file;
  }
  out.clear();
  // Each CR, LF or CR LF becomes one CR LF: "a\r\r\nb" gives "a\r\n\r\nb". Tab and form feed stay;
  // other bytes below 32 and 127 refuse the file, and the offset given counts in the re-encoded
  // bytes, not in the file.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' || c == '\n') {
      // The ++i skips the LF of a CR LF pair so the pair yields one line end.
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if ((c < 32 && c != '\t' && c != '\f') || c == 0x7F) {
      error = "The agreement file is not text: it holds the control byte " + std::to_string(c) +
              " at offset " + std::to_string(i) + ".";
      return false;
    } else {
      out += static_cast<char>(c);
    }
  }
  return true;
}

}  // namespace media
