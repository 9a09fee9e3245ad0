#pragma once
// product.txt: what the list of installed programs shows of the product, as "name=value"
// lines (UTF-8, CR LF) for the key, the version and the publisher. Optional: without it the
// title line names the product and the version stays empty.
#include <string>
#include <string_view>

namespace mediaformat {

struct ProductInfo {
  std::string key, version, publisher;
};

// The key a title gives: a registry key name takes any character but the backslash, and
// control characters are kept out too; blanks at either end are dropped ("Setup" when
// nothing is left).
std::string KeyFromTitle(std::string_view title);

// The file's bytes: a line for each value given; empty when none is.
std::string WriteProductInfo(const ProductInfo& info);

// The values of the file's text (lines end at LF or CR LF; unknown names and lines without
// "=" are passed over). The key is made a key as KeyFromTitle does, and is the title's when
// the file gives none.
ProductInfo ParseProductInfo(std::string_view text, std::string_view titleLine);

// product.txt in the current folder (the media folder), or only the title's key without it.
ProductInfo ReadProductInfo(const std::string& titleLine);

}  // namespace mediaformat
