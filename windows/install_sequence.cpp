// Install!: validates and confirms the two directories, then installs and quits.
#include "install/module11.h"
#include "platform/files.h"
#include "windows/setupform.h"

namespace windows::setupform {

namespace {

constexpr const char* kFillSystemDir = "Please Fill In The Windows System Directory!!!";
constexpr const char* kFillDest = "Please Fill In The Destination Directory!!!";
constexpr const char* kConfirmQuestion = "Is This Information Correct?";
constexpr const char* kConfirmSystemDir = "Windows System Directory: ";
constexpr const char* kConfirmInstallDir = "Installation Directory: ";
constexpr const char* kConfirmCaption = "Confirmation";
constexpr const char* kBadDirLine1 = "The installation directory structure is not correct!";
constexpr const char* kBadDirLine2 = "It probably contains invalid characters.";
constexpr const char* kBadDirCaption = "Cannot install!";
constexpr const char* kArchiveLine1 = "Setup will now run the self extracting archive...";
constexpr const char* kArchiveLine2 = "Do not close it's window until it is finished!";
constexpr const char* kComplete = "Setup Complete!!!";
constexpr const char* kIncompleteIntro = "Setup finished, but these steps failed:";
constexpr const char* kIncompleteCaption = "Setup Incomplete";
constexpr const char* kFixedInstallDir = "C:\\Vellmar2\\";
constexpr char kLineBreak = '\r';

// A field of blanks only counts as empty.
bool IsBlank(const std::string& text) {
  // Every blank is removed first, so "   " becomes "" and counts as empty, while " a " does not.
  return MODULE11::RemoveChar(text, ' ').empty();
}

// Shows Setup Complete when no step was recorded as failed; otherwise it lists each failed step on
// its own line under the incomplete caption.
void ReportOutcome() {
  const auto& failed = MODULE11::State.FailedSteps;
  if (failed.empty()) {
    ui::MsgBox(kComplete);
    return;
  }
  std::string prompt = kIncompleteIntro;
  for (const std::string& step : failed) prompt += kLineBreak + step;
  ui::MsgBox(prompt, ui::Buttons::OK, kIncompleteCaption);
}

}  // namespace

// Policy: record and continue. A failing step leaves its effect undone, its code goes to
// InstallError and the next step runs.
void Command1_Click(ui::Form& f) {
  using namespace MODULE11;
  int InstallError = 0;
  // Keeps the last nonzero code; a later success does not clear an earlier failure.
  auto record = [&InstallError](int code) {
    if (code != 0) InstallError = code;
  };

  State.SystemDir = f.Text("sysdir");
  State.InstallDir = f.Text("dest");

  // On an empty field the default is put back and nothing else happens; the person must press
  // Install! again.
  if (IsBlank(State.SystemDir)) {
    ui::MsgBox(kFillSystemDir);
    f.SetText("sysdir", kDefaultSystemDir);
    return;
  }
  if (IsBlank(State.InstallDir)) {
    ui::MsgBox(kFillDest);
    f.SetText("dest", State.DefaultInstallDir);
    return;
  }

  // Adds the trailing slash in place; a failing call's code still goes to InstallError.
  record(AddSlash(State.SystemDir, State.SystemDir));
  record(AddSlash(State.InstallDir, State.InstallDir));

  const std::string prompt = std::string(kConfirmQuestion) + kLineBreak + kConfirmSystemDir +
                             State.SystemDir + kLineBreak + kConfirmInstallDir + State.InstallDir;
  // Any answer but Yes leaves the fields as typed and installs nothing.
  if (ui::MsgBox(prompt, ui::Buttons::YesNo, kConfirmCaption) != ui::Answer::Yes) return;

  std::string dir;
  // CreateDir gets the folder without its trailing slash; when RemoveSlash fails, its code is
  // recorded and no folder is made.
  if (int code = RemoveSlash(State.InstallDir, dir))
    record(code);
  else
    record(files::CreateDir(dir));

  // An access error from the steps above is ignored. Only path-not-found stops the install, and
  // then both fields are refilled with the defaults.
  if (InstallError == err::kPathFileAccess) InstallError = 0;
  if (InstallError == err::kPathNotFound) {
    ui::MsgBox(std::string(kBadDirLine1) + kLineBreak + kBadDirLine2, ui::Buttons::OK,
               kBadDirCaption);
    f.SetText("sysdir", kDefaultSystemDir);
    f.SetText("dest", kFixedInstallDir);
    return;
  }

  // Cleared first so that ReportOutcome lists only this run's failed steps.
  State.FailedSteps.clear();
  CopySystemFiles();
  ui::MsgBox(std::string(kArchiveLine1) + kLineBreak + kArchiveLine2);
  record(RunArchive());
  // Shortcuts are placed only while InstallDirEdited is 0.
  if (State.InstallDirEdited == 0) PlaceShortcuts();
  ReportOutcome();
  ui::Quit();
}

}  // namespace windows::setupform
