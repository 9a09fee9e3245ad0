/*
 * Turns the checks on the installation and system directories into one-sentence refusals. Judged
 * maps a held folder's FolderCheck verdict to its sentence, and Refused gives every sentence one
 * shape. RefusedForm covers the typed path's form, RefusedSystemDir and CreateInstallDir hold a
 * folder through HeldFolder and judge it, and RenamedByWindows compares the held folder's real
 * path with the typed one.
 */
#include "install/folder.h"

#include "install/paths.h"
#include "platform/winnames.h"

namespace MODULE11 {

namespace {

using Verdict = files::FolderCheck::Verdict;

std::string Refused(const std::string& dir, const std::string& because) {
  return "Setup cannot install into " + dir + " because " + because + ".";
}

// The sentence for a held folder's verdict; empty when it may be used.
std::string Judged(const std::string& dir, const files::FolderCheck& check, bool systemFolder) {
  // Used only in sentences that name the parent.
  const std::string parent = check.parent + "\\";
  switch (check.verdict) {
    case Verdict::Usable:
    case Verdict::Missing:
      // A missing folder is no refusal here; the callers decide what a missing folder means.
      return {};
    case Verdict::NotFolder:
      return Refused(dir, "it is a file, not a folder");
    case Verdict::Link:
      return Refused(dir, "it is a link to another place");
    case Verdict::OwnerUntrusted:
      return Refused(dir, "another user owns it and could change what setup places there");
    case Verdict::OthersMayChange:
      return Refused(dir, systemFolder ? "other users may change what setup places there; remove "
                                         "the users' rights to it"
                                       : "other users may change what setup places there; let "
                                         "setup create the folder, or remove the users' rights "
                                         "to it");
    case Verdict::ParentChangeable:
      return Refused(dir, "other users may move or change " + parent +
                              ", which holds it; remove the users' rights to " + parent);
    case Verdict::ParentLink:
      return Refused(dir, parent + ", which holds it, is a link to another place");
    case Verdict::NoDescriptors:
      return Refused(dir,
                     "its drive cannot keep other users from changing it, as FAT and exFAT "
                     "drives cannot");
    case Verdict::Network:
      return Refused(dir, "it is on a network share or drive");
    case Verdict::Unreadable:
      return Refused(dir, "setup cannot read who may change " +
                              (check.parent.empty() ? std::string("it") : parent));
  }
  // Reached only by a verdict value outside the listed ones.
  return {};
}

}  // namespace

std::string RefusedForm(const std::string& dir, FinalFolder::Form form, bool systemFolder) {
  using Form = FinalFolder::Form;
  switch (form) {
    case Form::Full:
      return {};
    case Form::NotFull:
      return Refused(dir, "it is not a full path such as C:\\Vellmar2\\");
    case Form::Root:
      return Refused(dir, "it is the root of a drive or share");
    case Form::DevicePrefix:
      return Refused(dir, "paths that start with \\\\?\\ or \\\\.\\ are not accepted");
    case Form::Network:
      return Refused(dir, "it is on a network share or drive");
    case Form::DotsOnly:
      return Refused(dir, "a folder name in it is made of dots only");
    case Form::BadName:
      return systemFolder ? Refused(dir, "Windows does not accept a folder name in it") : "";
  }
  return {};
}

std::string RefusedSystemDir(const std::string& systemDir, files::HeldFolder& held, bool& there) {
  std::string folder;
  // A path RemoveSlash cannot tidy is refused outright.
  if (RemoveSlash(systemDir, folder) != err::kOk) return Refused(systemDir, "it is empty");
  files::FolderCheck check = held.Hold(folder);
  // Set before the walk upward, so it reports the system directory itself, not a parent.
  there = check.verdict != Verdict::Missing;
  // Missing: nobody else may create it, so the nearest folder that exists is judged as it.
  while (check.verdict == Verdict::Missing) {
    const std::size_t slash = folder.find_last_of('\\');
    if (slash == std::string::npos || slash < 2) return {};
    // Example: "C:\A\B" becomes "C:\A", then "C:\" with its backslash kept; the loop ends at that
    // root even if it is missing too.
    folder.resize(slash == 2 ? 3 : slash);
    check = held.Hold(folder);
    if (folder.size() == 3) break;
  }
  return Judged(systemDir, check, true);
}

std::string RenamedByWindows(const std::string& dir, const files::HeldFolder& held) {
  const std::string real = held.RealPath();
  if (real.empty()) return {};
  const std::string withSlash = real.back() == '\\' ? real : real + '\\';
  // Compared without regard to capitals; only a real difference in the name is returned.
  return winnames::SameFolded(withSlash, dir) ? std::string() : withSlash;
}

err::Code CreateInstallDir(const std::string& installDir, files::HeldFolder& held,
                           std::string& why) {
  std::string folder;
  if (const err::Code code = RemoveSlash(installDir, folder)) return code;
  const err::Code created = files::CreateProtectedDir(folder);
  // Other failures return at once; with kPathFileAccess the folder is still held and judged.
  if (created != err::kOk && created != err::kPathFileAccess) return created;
  const files::FolderCheck check = held.Hold(folder);
  if (check.verdict == Verdict::Missing) return err::kPathNotFound;  // could not be made
  why = Judged(installDir, check, false);
  // Only a folder this call created is removed, so one that was there already is never deleted.
  if (!why.empty() && created == err::kOk) {
    held.Release();
    (void)files::RemoveFolder(folder);  // made here a moment ago and still empty
  }
  // The creation code is returned even when `why` refuses the folder, so callers must check `why`.
  return created;
}

}  // namespace MODULE11
