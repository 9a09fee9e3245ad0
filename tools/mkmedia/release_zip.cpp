#include "tools/mkmedia/release_zip.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "mediaformat/media_names.h"
#include "tools/mkmedia/run_tool.h"

namespace fs = std::filesystem;

namespace media {
namespace {

// 2000-01-01 00:00:00 UTC: any fixed time a DOS date can hold.
constexpr time_t kFixedTime = 946684800;

// The media's file names in the archive's order.
std::vector<std::string> Order(const fs::path& media) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(media))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const bool aSetup = a == medianames::kSetupProgram, bSetup = b == medianames::kSetupProgram;
    return aSetup != bSetup ? aSetup : a < b;
  });
  return names;
}

// A copy of the media whose files all have one time and mode.
bool Normalised(const fs::path& media, const fs::path& copy, const std::vector<std::string>& names,
                std::string& error) {
  const struct timespec times[2] = {{kFixedTime, 0}, {kFixedTime, 0}};
  for (const std::string& name : names) {
    std::error_code ec;
    fs::copy_file(media / name, copy / name, ec);
    if (ec || chmod((copy / name).c_str(), 0644) != 0 ||
        utimensat(AT_FDCWD, (copy / name).c_str(), times, 0) != 0) {
      error = "Cannot copy " + (media / name).string() + " for the release ZIP.";
      return false;
    }
  }
  return true;
}

}  // namespace

std::string DefaultReleaseName(const std::string& version) {
  return "vellmar-" + version + ".zip";
}

bool WriteReleaseZip(const std::string& mediaDir, const std::string& zipPath, std::string& error) {
  const fs::path zip = fs::absolute(zipPath);
  std::string pattern = zip.string() + ".new-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    error = "Cannot make a folder beside " + zip.string() + ".";
    return false;
  }
  const fs::path work = pattern, copy = work / "media", built = work / "release.zip";
  std::error_code ec;
  fs::create_directory(copy, ec);
  const std::vector<std::string> names = Order(mediaDir);
  std::string list, output;
  for (const std::string& name : names) list += name + "\n";
  bool ok = !ec && Normalised(mediaDir, copy, names, error);
  if (ok) {
    // -X: no extra fields (owners, Unix times); -D: no folder entries; -@: the names, in
    // order, from stdin; TZ=UTC: the DOS times do not depend on where it is built.
    const int rc = RunTool({"env", "TZ=UTC", "zip", "-q", "-X", "-D", "-9", built.string(), "-@"},
                           copy.string(), output, list);
    ok = rc == 0;
    if (!ok) error = "zip failed making the release ZIP" + (output.empty() ? "." : ":\n" + output);
  }
  if (ok) {
    fs::rename(built, zip, ec);
    ok = !ec;
    if (!ok) error = "Cannot put the release ZIP in place at " + zip.string() + ".";
  }
  fs::remove_all(work, ec);
  return ok;
}

}  // namespace media
