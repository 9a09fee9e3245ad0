#include "install/full_path.h"

#include <string_view>
#include <vector>

#include "platform/winnames.h"

namespace MODULE11 {

namespace {

using Form = FinalFolder::Form;

// The names between separators; Windows takes '/' as one too.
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

// The names below the root: "." and ".." resolved first, by the text, then each name trimmed
// and checked; DotsOnly or BadName stop it.
Form Resolve(const std::vector<std::string>& parts, std::size_t below,
             std::vector<std::string>& names) {
  std::vector<std::string> raw;
  for (std::size_t i = below; i < parts.size(); ++i) {
    if (parts[i].empty() || parts[i] == ".") continue;
    if (parts[i] != "..")
      raw.push_back(parts[i]);
    else if (!raw.empty())
      raw.pop_back();
  }
  for (const std::string& part : raw) {
    const std::string_view name = winnames::WithoutTrailingDotsAndBlanks(part);
    if (name.empty()) return Form::DotsOnly;
    if (winnames::HasForbiddenChar(name) || winnames::IsReservedDeviceName(name))
      return Form::BadName;  // ':' among them: a stream of a file, not a folder
    names.emplace_back(name);
  }
  return Form::Full;
}

}  // namespace

FinalFolder FinalForm(const std::string& typed) {
  std::vector<std::string> parts = Components(typed);
  if (parts.size() > 1 && parts.back().empty()) parts.pop_back();  // the trailing backslash
  std::vector<std::string> names;
  if (parts.size() >= 3 && parts[0].empty() && parts[1].empty()) {
    if (parts[2] == "?" || parts[2] == ".") return {Form::DevicePrefix, {}};
    if (parts[2].empty() || parts.size() < 4 || parts[3].empty()) return {Form::NotFull, {}};
    const Form form = Resolve(parts, 4, names);
    if (form == Form::Full && names.empty()) return {Form::Root, {}};
    return {form == Form::Full ? Form::Network : form, {}};
  }
  if (parts.empty() || !IsDrive(parts[0])) return {Form::NotFull, {}};
  const Form form = Resolve(parts, 1, names);
  if (form != Form::Full) return {form, {}};
  if (names.empty()) return {Form::Root, {}};
  std::string folder = parts[0];
  for (const std::string& name : names) folder += '\\' + name;
  return {Form::Full, folder + '\\'};
}

}  // namespace MODULE11
