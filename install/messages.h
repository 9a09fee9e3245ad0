#pragma once
// The install's fixed texts, written once for the windows and the reports.
#include <string>

#include "install/report.h"

namespace MODULE11::messages {

inline constexpr char kLineBreak = '\r';  // between the lines of one message

inline constexpr const char* kFillSystemDir = "Please Fill In The Windows System Directory!!!";
inline constexpr const char* kFillDest = "Please Fill In The Destination Directory!!!";
inline constexpr const char* kConfirmCaption = "Confirmation";
inline constexpr const char* kBadDirCaption = "Cannot install!";
inline constexpr const char* kIncompleteCaption = "Setup Incomplete";
inline constexpr const char* kDefaultSystemDir = "C:\\Windows\\System\\";
// What dest holds when the form opens, before setup.inf's line 2 is set into it.
inline constexpr const char* kDesignInstallDir = "C:\\Vellmar2\\";
// What dest shows after a refused directory: always this, whatever setup.inf says.
inline constexpr const char* kFixedInstallDir = "C:\\Vellmar2\\";

std::string Confirmation(const std::string& systemDir, const std::string& installDir);
std::string BadDirectory();
std::string ArchiveNotice();
std::string FileExists(const std::string& source);
// A present file kept because its version is later than setup's copy.
std::string KeptNewer(const std::string& target, const std::string& presentVersion,
                      const std::string& setupsVersion);
// A message of several lines as one line of the log ('|' between its lines).
std::string OneLine(std::string text);
// "Setup Complete!!!", or the steps that failed.
std::string FinalReport(const Report& report);

}  // namespace MODULE11::messages
