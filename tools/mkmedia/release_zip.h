#pragma once
// The finished media as one standard ZIP, the single file deployment tools download: the
// media's files at its top, setup.exe first, the rest in byte order of their names. The same
// media gives the same bytes: Info-ZIP zip is run on a copy whose files all carry one fixed
// time and mode, in UTC, without extra fields.
#include <string>

namespace media {

// "vellmar-<version>.zip".
std::string DefaultReleaseName(const std::string& version);

// Writes zipPath from the media folder, replacing it only once whole. False with a sentence.
bool WriteReleaseZip(const std::string& mediaDir, const std::string& zipPath, std::string& error);

}  // namespace media
