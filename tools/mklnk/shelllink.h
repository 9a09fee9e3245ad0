#pragma once
// Writing and reading Windows shell link (.lnk) files in the published binary format:
// a 76-byte header, a LinkInfo with the volume and the local base path of the target, then
// the counted UTF-16 strings (description, relative path, working folder, arguments, icon)
// and the terminal extra-data block. No item-ID list: the LinkInfo carries the target.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lnk {

struct Link {
  std::string target;        // absolute local path, e.g. "C:\Vellmar2\bin\vellmar.exe"
  std::string description;   // optional
  std::string relativePath;  // optional, relative to the folder holding the link
  std::string workingDir;    // optional
  std::string arguments;     // optional
  std::string iconPath;      // optional
  int iconIndex = 0;
  std::uint32_t showCommand = 1;  // SW_SHOWNORMAL
};

// The link's bytes. Strings are UTF-8 here and UTF-16 in the file; the target must start
// with a drive ("C:\").
std::optional<std::string> Write(const Link& link, std::string& error);

// Parses a link written by any tool that uses a LinkInfo with a local base path; strict
// about sizes, so a truncated or altered file is refused with a reason.
std::optional<Link> Read(std::string_view bytes, std::string& error);

// "C:\Users\Public\Desktop" + "C:\Vellmar2\bin\x.exe" -> "..\..\..\Vellmar2\bin\x.exe";
// empty when the two are on different drives.
std::string RelativeFrom(std::string_view linkFolder, std::string_view target);

}  // namespace lnk
