#pragma once
// What the archive program does, without any operating-system call: read its command line,
// check the archive's table of contents, decide where each entry goes, then inflate each file
// through a Disk into a temporary file that is placed only once its size and CRC-32 match.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "zipfile/central_directory.h"
#include "zipfile/exit_codes.h"

namespace vzip {

struct Options {
  std::string target;        // the target folder as given
  bool directories = false;  // recreate the archive's folders; otherwise files land flat
  bool overwrite = false;    // replace existing files; otherwise they are kept
  bool quiet = false;        // no box: a failure is a line on standard error and the exit code
};

// Parses a whole command line "zip <target> [-directories] [-overwrite] [-quiet]". Words are
// split at blanks; double quotes group a word with blanks (backslashes are plain characters,
// so "C:\My Dir\" works). Switch words are case-insensitive. False with a message on misuse;
// quiet is set even then, so the misuse itself is told without a box.
bool ParseCommandLine(std::string_view commandLine, Options& out, std::string& error);

// A failure's message as the one line a quiet run writes to standard error.
std::string QuietLine(std::string_view message);

// A file being written: it lands under its name only through Commit; destroyed before that,
// it leaves nothing behind.
class OutFile {
 public:
  virtual ~OutFile() = default;
  virtual std::string Write(const char* data, std::size_t size) = 0;
  // Flushes the data, stamps the modification time and moves the file into place (an
  // existing file is replaced in one step).
  virtual std::string Commit(const zipfile::Entry& stamp) = 0;
};

// The file operations the extraction needs. Paths are joined with '\'. Each operation
// returns an empty text on success, else a short reason for the user.
class Disk {
 public:
  virtual ~Disk() = default;
  virtual bool IsDir(const std::string& path) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // A symbolic link, junction or mount point: the path itself, not where it leads.
  virtual bool IsLink(const std::string& path) = 0;
  virtual std::string MakeDir(const std::string& path) = 0;  // one level
  // A temporary file in the folder of path, to become path on Commit.
  virtual std::unique_ptr<OutFile> Create(const std::string& path, std::string& error) = 0;
};

// Where an entry goes relative to the target ('\' between folders): its whole name with
// -directories, else its last component; empty for a folder entry without -directories.
std::string PlacedName(const zipfile::Entry& entry, const Options& options);

struct Outcome {
  ExitCode code = kExitSuccess;
  std::string message;  // why it failed, for a message box
  std::size_t written = 0;
  std::size_t kept = 0;  // present already and left alone (no -overwrite)
};

// Called as the data flows: the file being written (its placed name), the bytes of all files
// done so far (kept files count as done) and their total; once more at the end with an empty
// name. Returning false stops at once; the file being written is not placed.
using Progress =
    std::function<bool(const std::string& path, std::uint64_t done, std::uint64_t total)>;

// Checks the whole table of contents first, so a refused or unreadable archive writes
// nothing; then creates the target folder (every missing level) and writes the entries in
// archive order. A damaged entry stops the run: the files before it are in place and whole.
Outcome Extract(zipfile::Source& archive, const Options& options, Disk& disk,
                const Progress& progress = {});

}  // namespace vzip
