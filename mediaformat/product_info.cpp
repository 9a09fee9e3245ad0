/*
 * Builds, writes and parses product.txt. KeyFromTitle turns a title into a key name,
 * WriteProductInfo emits one name=value line for each non-empty value, and ParseProductInfo starts
 * from the title's key and lets the file's lines override it. ReadProductInfo reads the file from
 * the current folder and treats any read failure as an empty file.
 */
#include "mediaformat/product_info.h"

#include "mediaformat/media_names.h"
#include "platform/files.h"

namespace mediaformat {

namespace {
// The limit is 65536 bytes. A larger file makes ReadWhole fail, and the product is then described
// by its title alone.
constexpr std::uint64_t kLimit = 64 << 10;  // a few short lines; anything larger is not ours
}

std::string KeyFromTitle(std::string_view title) {
  std::string key;
  // For example, "  Dev\\Tools " becomes "Dev_Tools". Only spaces are trimmed afterwards, because
  // a tab at either end has already become an underscore.
  for (unsigned char c : title) key += c == '\\' || c < 32 ? '_' : static_cast<char>(c);
  const std::size_t first = key.find_first_not_of(' ');
  const std::size_t last = key.find_last_not_of(' ');
  // When first is npos, no non-blank character exists and last is npos too, so substr is never
  // reached.
  return first == std::string::npos ? "Setup" : key.substr(first, last - first + 1);
}

std::string WriteProductInfo(const ProductInfo& info) {
  std::string out;
  if (!info.key.empty()) out += "key=" + info.key + "\r\n";
  if (!info.version.empty()) out += "version=" + info.version + "\r\n";
  if (!info.publisher.empty()) out += "publisher=" + info.publisher + "\r\n";
  return out;
}

ProductInfo ParseProductInfo(std::string_view text, std::string_view titleLine) {
  ProductInfo info{KeyFromTitle(titleLine), "", ""};
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Dropping one trailing CR accepts both LF and CR LF lines. A lone CR does not end a line
    // here.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, eq), value = line.substr(eq + 1);
    // An empty "key=" keeps the title's key, and a given key is cleaned as a title is. Version and
    // publisher take even empty values, so their last line always wins.
    if (name == "key" && !value.empty())
      info.key = KeyFromTitle(value);
    else if (name == "version")
      info.version = value;
    else if (name == "publisher")
      info.publisher = value;
  }
  return info;
}

ProductInfo ReadProductInfo(const std::string& titleLine) {
  std::string text;
  if (files::ReadWhole(medianames::kProductInfo, text, kLimit) != err::kOk) text.clear();
  return ParseProductInfo(text, titleLine);
}

}  // namespace mediaformat
