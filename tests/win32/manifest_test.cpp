// The manifests built into setup.exe and zip.exe: what Windows reads before the program runs.
#include <windows.h>

#include <string>

#include "platform/win32/win32_text.h"
#include "tests/win32/scratch.h"

namespace win32test {
namespace {

std::string EmbeddedManifest(const std::string& exe) {
  HMODULE image = LoadLibraryExW(win32::Wide(exe).c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!image) return {};
  std::string text;
  if (HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
    if (HGLOBAL loaded = LoadResource(image, found))
      text.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(image, found));
  }
  FreeLibrary(image);
  return text;
}

class Manifest : public Scratch {};

TEST_F(Manifest, SetupAsksForAdministratorOnTheWindowsItSupports) {
  const std::string manifest = EmbeddedManifest(BesideTests("setup.exe"));
  ASSERT_FALSE(manifest.empty()) << "no manifest in setup.exe";
  EXPECT_NE(manifest.find(R"(<requestedExecutionLevel level="requireAdministrator")"),
            std::string::npos);
  // Windows 7 (with the DLL-directory update) to Windows 10 and 11.
  for (const char* os :
       {"35138b9a-5d96-4fbd-8e2d-a2440225f93a", "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",
        "1f676c76-80e1-4239-95bb-83d0f6d0da78", "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"})
    EXPECT_NE(manifest.find(os), std::string::npos) << os;
}

// Setup starts it elevated already; by hand it runs as whoever starts it.
TEST_F(Manifest, TheArchiveRunsAsItsStarterWithVersionSixControls) {
  const std::string manifest = EmbeddedManifest(BesideTests("shipped\\zip.exe"));
  ASSERT_FALSE(manifest.empty()) << "no manifest in zip.exe";
  for (const char* part : {R"(<requestedExecutionLevel level="asInvoker")",
                           R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"})
    EXPECT_NE(manifest.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace win32test
