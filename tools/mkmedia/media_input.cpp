#include "tools/mkmedia/media_input.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "platform/files.h"
#include "platform/utf8.h"
#include "platform/winnames.h"

namespace fs = std::filesystem;

namespace media {
namespace {

// The code page's bytes by the UTF-8 text they stand for, from the reader setup.exe's
// native build uses, so both directions agree.
const std::map<std::string, char>& CodePageBytes() {
  static const std::map<std::string, char> bytes = [] {
    std::map<std::string, char> m;
    for (int b = 1; b < 256; ++b) {
      const char c = static_cast<char>(b);
      m.emplace(files::DecodeCodePage(std::string_view(&c, 1)), c);
    }
    return m;
  }();
  return bytes;
}

bool HasControl(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
}

std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// A line of setup.inf: one line, in the code page.
std::string CheckLine(std::string_view what, std::string_view text) {
  std::string bytes;
  if (HasControl(text))
    return "The " + std::string(what) + " " + Quoted(text) +
           " holds a line break or another control character; setup.inf keeps it on one line.";
  if (!ToCodePage(text, bytes))
    return "The " + std::string(what) + " " + Quoted(text) +
           " has a character that Windows-1252, the code page setup.inf is read in, lacks.";
  return {};
}

}  // namespace

std::string ProductInfo(const MediaInput& in) {
  std::string out;
  if (!in.key.empty()) out += "key=" + in.key + "\r\n";
  if (!in.version.empty()) out += "version=" + in.version + "\r\n";
  if (!in.publisher.empty()) out += "publisher=" + in.publisher + "\r\n";
  return out;
}

bool ToCodePage(std::string_view utf8, std::string& out) {
  out.clear();
  if (!utf8::Valid(utf8)) return false;
  const auto& bytes = CodePageBytes();
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = utf8::SequenceLength(static_cast<unsigned char>(utf8[i]));
    auto it = bytes.find(std::string(utf8.substr(i, n)));
    if (it == bytes.end()) return false;
    out += it->second;
    i += n;
  }
  return true;
}

std::string Check(const MediaInput& in) {
  std::error_code ec;
  if (!fs::is_directory(in.product, ec))
    return "The product folder " + Quoted(in.product) + " is missing.";
  if (fs::directory_iterator(in.product, ec) == fs::directory_iterator())
    return "The product folder " + Quoted(in.product) + " is empty.";
  if (std::string why = CheckLine("title", in.title); !why.empty()) return why;
  if (std::string why = CheckLine("installation directory", in.installDir); !why.empty())
    return why;
  for (const auto& [what, value] : {std::pair<const char*, const std::string*>{"key", &in.key},
                                    {"version", &in.version},
                                    {"publisher", &in.publisher}})
    if (HasControl(*value) || !utf8::Valid(*value))
      return "The " + std::string(what) + " " + Quoted(*value) +
             " holds a line break, another control character or bytes that are not UTF-8.";
  // setup.exe removes every blank from the directory before it uses it.
  if (in.installDir.find(' ') != std::string::npos || in.installDir.empty())
    return "The installation directory " + Quoted(in.installDir) +
           " is empty or has blanks, which setup.exe removes from it.";
  if (in.systemFiles.size() > kMaxSystemFiles)
    return "There are " + std::to_string(in.systemFiles.size()) +
           " system files; setup.inf holds at most " + std::to_string(kMaxSystemFiles) + ".";
  std::set<std::string> taken;
  for (std::string_view own : kMediaNames) taken.insert(std::string(own));
  for (const std::string& path : in.systemFiles) {
    const std::string name = fs::path(path).filename().string();
    std::string bytes;
    if (!winnames::IsPlainName(name) || !ToCodePage(name, bytes))
      return "The system file name " + Quoted(name) + " is not a plain Windows file name.";
    if (!taken.insert(winnames::Folded(name)).second)
      return "The system file name " + Quoted(name) + " is used twice or by the media itself.";
    if (!fs::is_regular_file(path, ec)) return "The system file " + Quoted(path) + " is missing.";
  }
  for (const auto& [what, path] :
       {std::pair{"agreement file", in.agreement}, std::pair{"setup program", in.setupExe},
        std::pair{"archive stub", in.zipStub}})
    if (!fs::is_regular_file(path, ec))
      return "The " + std::string(what) + " " + Quoted(path) + " is missing.";
  if (!in.certificate.empty() && !fs::is_regular_file(in.certificate, ec))
    return "The certificate " + Quoted(in.certificate) + " is missing.";
  return {};
}

std::string SetupInf(const MediaInput& in) {
  std::string out, line;
  auto add = [&](std::string_view text) {
    ToCodePage(text, line);
    out += line + "\r\n";
  };
  add(in.title);
  add(in.installDir);
  for (const std::string& path : in.systemFiles) add(fs::path(path).filename().string());
  return out;
}

bool ReadSetupInf(std::string_view bytes, MediaInput& out) {
  std::vector<std::string> lines;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t stop = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
    lines.push_back(files::DecodeCodePage(bytes.substr(pos, stop - pos)));
    pos = stop + 1;
    if (stop + 1 < bytes.size() && bytes[stop] == '\r' && bytes[stop + 1] == '\n') ++pos;
  }
  if (lines.size() < 2) return false;
  out.title = lines[0];
  out.installDir = lines[1];
  out.systemFiles.assign(lines.begin() + 2, lines.end());
  return true;
}

bool AgreementText(std::string_view file, std::string& out, std::string& error) {
  if (file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);
  std::string bytes;
  if (utf8::Valid(file)) {
    if (!ToCodePage(file, bytes)) {
      error = "The agreement has a character that Windows-1252 lacks.";
      return false;
    }
  } else {
    bytes = file;
  }
  out.clear();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' || c == '\n') {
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
