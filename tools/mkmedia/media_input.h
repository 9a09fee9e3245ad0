#pragma once
// What a media folder is made of, and the checks that keep out whatever setup.exe would
// refuse or misread: it reads setup.inf and eula.txt as 8-bit text of the system code page
// (Windows-1252 here), line by line, and holds at most mediaformat::kMaxSystemFiles names.
#include <string>
#include <string_view>
#include <vector>

#include "mediaformat/media_names.h"
#include "mediaformat/product_info.h"
#include "mediaformat/setup_inf.h"

namespace media {

struct Shortcut {
  std::string target;       // absolute, e.g. C:\Vellmar2\bin\vellmar.exe
  std::string description;  // optional
  std::string workingDir;   // optional
};

struct MediaInput {
  std::string product;                   // folder whose tree zip.exe carries
  std::string title;                     // line 1 of setup.inf
  std::string installDir;                // line 2 of setup.inf
  std::vector<std::string> systemFiles;  // paths; their names go on lines 3 and on
  std::string agreement;                 // path of the agreement text
  Shortcut links[2];                     // become vellma~1.lnk and vellma~2.lnk
  std::string setupExe, zipStub;         // the two programs from the Windows build
  std::string certificate, password;     // PKCS#12 file to sign both programs with; optional
  // For the list of installed programs; optional. Written to product.txt when given.
  std::string key, version, publisher;
};

// Names the media itself uses; a system file may not take one of them.
inline constexpr std::string_view kMediaNames[] = {
    medianames::kSetupProgram,        medianames::kSetupInf,
    medianames::kAgreement,           medianames::kArchiveFile,
    medianames::kShortcuts[0].source, medianames::kShortcuts[1].source,
    medianames::kProductInfo};

// Empty when the input can make a media folder, else the first reason it cannot. Looks at
// the file system only to see that the named files and folders are there.
std::string Check(const MediaInput& in);

// The part of Check that setup.inf alone needs (its lines and its system files' names);
// looks at no file.
std::string CheckSetupInf(const MediaInput& in);

// What setup.inf holds: the title, the directory and the system files' names.
mediaformat::SetupInf SetupInfOf(const MediaInput& in);

// What product.txt holds.
mediaformat::ProductInfo ProductInfoOf(const MediaInput& in);

// eula.txt's bytes from the agreement file: UTF-8 (with or without a byte-order mark) is
// re-encoded, other bytes are taken as Windows-1252 already; lines end in CR LF. False with
// a reason when the file is not text (NUL or other control bytes) or cannot be encoded.
bool AgreementText(std::string_view file, std::string& out, std::string& error);

}  // namespace media
