#pragma once
// Writes a complete installation media folder: setup.inf, eula.txt, the system files, the two
// shortcuts, zip.exe (the stub with the product zipped behind it by Info-ZIP zip) and
// setup.exe, both signed when a certificate is given. Everything is made in a new folder
// beside the output, checked, and swapped in only when whole.
#include <string>

#include "tools/mkmedia/media_input.h"

namespace media {

// False with a sentence when the input is refused or a tool fails; the output folder is
// then as it was before (absent, or the previous media).
bool BuildMedia(const MediaInput& in, const std::string& outDir, std::string& error);

}  // namespace media
