/*
 * Tidies typed directory text and works out the installation directory's edit flag. AddSlash and
 * RemoveSlash both build on RemoveChar, and ProbeFile tests a file by opening and closing it.
 */
#include "install/paths.h"

#include "install/messages.h"
#include "install/shortcut_rule.h"
#include "install/state.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace MODULE11 {

std::string RemoveChar(std::string_view text, char ch) {
  std::string result;
  result.reserve(text.size());
  // Removes every occurrence, including those inside the text: C:\My Dir becomes C:\MyDir.
  for (char c : text)
    if (c != ch) result += c;
  return result;
}

err::Code AddSlash(std::string_view text, std::string& result) {
  std::string s = RemoveChar(text, ' ');
  // result is set only on success, so on kInvalidCall the caller's value stays as it was.
  if (s.empty()) return err::kInvalidCall;
  if (s.back() != '\\') s += '\\';
  result = std::move(s);
  return err::kOk;
}

err::Code RemoveSlash(std::string_view text, std::string& result) {
  std::string s = RemoveChar(text, ' ');
  if (s.empty()) return err::kInvalidCall;
  if (s.back() == '\\') s.pop_back();
  result = std::move(s);
  return err::kOk;
}

Flag EditedAfter(Flag edited, const std::string& before, const std::string& after) {
  return before != after ? EditedAfterChange(edited) : edited;
}

Flag InstallDirEditedFor(const std::string& defaultInstallDir, const std::string* typed) {
  // The form opens with its design text, then takes line 2, then what is typed.
  Flag edited = EditedAfter(0, messages::kDesignInstallDir, defaultInstallDir);
  return typed ? EditedAfter(edited, defaultInstallDir, *typed) : edited;
}

// Policy: record and continue; any failure means "not readable".
int ProbeFile(const std::string& path) {
  int OpenFailed = 0;
  files::InFile f;
  if (f.Open(path) != err::kOk) OpenFailed = 1;
  if (f.IsOpen() && f.Close() != err::kOk) OpenFailed = 1;
  // Returns 1 only when both the open and any close succeed.
  return OpenFailed == 1 ? 0 : 1;
}

}  // namespace MODULE11
