/*
 * Reads setup.inf line by line through a TextReader, and writes its lines back as Windows-1252
 * bytes with CR LF after each.
 */
#include "mediaformat/setup_inf.h"

#include "mediaformat/code_page.h"
#include "platform/textfile.h"

namespace mediaformat {

err::Code ReadSetupInf(files::TextReader& in, const std::string& path, SetupInf& out) {
  // Resetting first means a failed read leaves only what was read before the error.
  out = SetupInf{};
  if (err::Code code = in.Open(path)) return code;
  if (err::Code code = in.ReadLine(out.title)) return code;
  if (err::Code code = in.ReadLine(out.installDir)) return code;
  while (!in.AtEnd()) {
    // The count is checked before each further line is read, so 51 names pass and any 52nd line
    // fails, even a blank one.
    if (out.systemFiles.size() >= std::size_t{kMaxSystemFiles}) return err::kSubscriptOutOfRange;
    if (err::Code code = in.ReadLine(out.systemFiles.emplace_back())) return code;
  }
  // The result is Close's code, so a failing close also fails the read.
  return in.Close();
}

bool WriteSetupInf(const SetupInf& inf, std::string& bytes) {
  bytes.clear();
  std::string line;
  auto add = [&](const std::string& text) {
    // ToCodePage overwrites `line` on each call. The first line it refuses stops the write and
    // leaves bytes only partly built.
    if (!ToCodePage(text, line)) return false;
    bytes += line + "\r\n";
    return true;
  };
  if (!add(inf.title) || !add(inf.installDir)) return false;
  for (const std::string& name : inf.systemFiles)
    if (!add(name)) return false;
  return true;
}

}  // namespace mediaformat
