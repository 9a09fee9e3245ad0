#pragma once
// What the archive program does, without any operating-system call: read its command line,
// check the archive, decide where each file goes and drive a Disk to write it.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/zip/archive.h"

namespace vzip {

struct Options {
  std::string target;        // the target folder as given
  bool directories = false;  // recreate the archive's folders; otherwise files land flat
  bool overwrite = false;    // replace existing files; otherwise they are kept
};

// Parses a whole command line "zip <target> [-directories] [-overwrite]". Words are split at
// blanks; double quotes group a word with blanks (backslashes are plain characters, so
// "C:\My Dir\" works). Switch words are case-insensitive. False with a message on misuse.
bool ParseCommandLine(std::string_view commandLine, Options& out, std::string& error);

// The file operations the extraction needs. Paths are joined with '\'. Each operation
// returns an empty text on success, else a short reason for the user.
class Disk {
 public:
  virtual ~Disk() = default;
  virtual bool IsDir(const std::string& path) = 0;
  virtual bool Exists(const std::string& path) = 0;
  virtual std::string MakeDir(const std::string& path) = 0;  // one level
  // Writes the whole file or nothing: an existing file is replaced in one step.
  virtual std::string WriteFile(const std::string& path, std::string_view data) = 0;
};

// Where one entry goes, relative to the target ('\' between folders).
struct Step {
  std::string path;
  const Entry* entry;
};
std::vector<Step> Plan(const std::vector<Entry>& entries, const Options& options);

struct Outcome {
  bool ok = false;
  std::string message;  // why it failed, for a message box
  std::size_t written = 0;
  std::size_t kept = 0;  // present already and left alone (no -overwrite)
};

// Called before each file ("bin\x.exe", index, total) and once more at the end with
// index == total; returning false stops after the current file.
using Progress = std::function<bool(const std::string& path, std::size_t index, std::size_t total)>;

// Checks the whole archive first, so a damaged one writes nothing; then creates the target
// folder (every missing level) and writes the files in archive order.
Outcome Extract(std::string_view image, const Options& options, Disk& disk,
                const Progress& progress = {});

}  // namespace vzip
