#pragma once
// The file names of the installation media and of what setup leaves in the installation
// directory: setup.exe reads them, mkmedia writes them.

namespace medianames {

// On the media, beside setup.exe.
inline constexpr char kSetupProgram[] = "setup.exe";
inline constexpr char kSetupInf[] = "setup.inf";
inline constexpr char kAgreement[] = "eula.txt";
inline constexpr char kArchiveFile[] = "zip.exe";
inline constexpr char kArchiveProgram[] = "zip";       // as its command line names it
inline constexpr char kProductInfo[] = "product.txt";  // optional

// The two shortcuts on the media and the names they take on the desktop.
struct Shortcut {
  const char* source;
  const char* name;
};
inline constexpr Shortcut kShortcuts[] = {
    {"vellma~1.lnk", "Vellmar2.lnk"},
    {"vellma~2.lnk", "Dorvel2.lnk"},
};

// The desktop folder setup puts them in where it exists; the shortcuts point from there.
inline constexpr char kClassicDesktop[] = "c:\\windows\\desktop\\";

// Written into the installation directory.
inline constexpr char kRecordName[] = "install-record.txt";
inline constexpr char kUninstallerName[] = "uninstall.exe";

}  // namespace medianames
