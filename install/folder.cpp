#include "install/folder.h"

#include <vector>

#include "install/paths.h"
#include "platform/files.h"

namespace MODULE11 {

namespace {

std::string Refused(const std::string& dir, const std::string& because) {
  return "Setup cannot install into " + dir + " because " + because + ".";
}

// The components between separators; Windows takes '/' as one too.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

bool IsDrive(const std::string& part) {
  return part.size() == 2 && part[1] == ':' &&
         ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

}  // namespace

std::string RefusedForm(const std::string& installDir) {
  std::vector<std::string> parts = Components(installDir);
  parts.pop_back();   // after the trailing backslash
  std::size_t below;  // the first part below the root
  if (parts.size() >= 3 && parts[0].empty() && parts[1].empty()) {
    if (parts[2] == "?" || parts[2] == ".")
      return Refused(installDir, "paths that start with \\\\?\\ or \\\\.\\ are not accepted");
    if (parts[2].empty() || parts.size() < 4 || parts[3].empty())
      return Refused(installDir, "it is not a full path such as C:\\Vellmar2\\");
    below = 4;  // \\server\share\...
  } else if (!parts.empty() && IsDrive(parts[0])) {
    below = 1;
  } else {
    return Refused(installDir, "it is not a full path such as C:\\Vellmar2\\");
  }
  // Windows resolves "." and ".." by text, never above the root, and skips empty parts.
  std::size_t depth = 0;
  for (std::size_t i = below; i < parts.size(); ++i) {
    if (parts[i] == "..")
      depth -= depth > 0 ? 1 : 0;
    else if (!parts[i].empty() && parts[i] != ".")
      ++depth;
  }
  if (depth == 0) return Refused(installDir, "it is the root of a drive or share");
  return {};
}

err::Code CreateInstallDir(const std::string& installDir, std::string& why) {
  std::string folder;
  if (const err::Code code = RemoveSlash(installDir, folder)) return code;
  const err::Code created = files::CreateProtectedDir(folder);
  if (created != err::kPathFileAccess) return created;
  // There already (or refused): a folder setup did not make may only be used when nobody
  // else can have pointed it elsewhere or can change it under the elevated setup.
  const files::Trust there = files::ExamineTrust(folder);
  if (!there.exists) return created;
  if (there.link)
    why = Refused(installDir, "it is a link to another place");
  else if (there.folder && !there.trustedOwner)
    why = Refused(installDir, "another user owns it and could change what setup places there");
  return created;
}

}  // namespace MODULE11
