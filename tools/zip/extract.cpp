/*
 * Turns a ZIP archive into files under a target folder through the Disk and OutFile interfaces.
 * Extract reads the whole catalog first and creates the target. Then, for each entry, it picks its
 * place with PlacedName, refuses folders that are links, makes missing folders, keeps existing
 * files unless overwriting, and streams the data through CopyData, which checks size and CRC-32.
 * Whole files go to a CommitQueue that places them on other threads; Finish is awaited before the
 * outcome is returned, so files handed over before a failure are still placed.
 */
#include "tools/zip/extract.h"

#include <zlib.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/cmdwords.h"
#include "platform/winnames.h"
#include "tools/zip/commit_queue.h"

namespace vzip {

using zipfile::Catalog;
using zipfile::Entry;
using zipfile::Problem;
using zipfile::Source;

namespace {

constexpr std::string_view kUsage =
    "Usage: zip <target folder> [-directories] [-overwrite] [-quiet]\r\n"
    "-directories recreates the archive's folders; -overwrite replaces existing files; "
    "-quiet shows no message box.";

bool IsSep(char c) {
  return c == '\\' || c == '/';
}

// An empty folder gives rel unchanged; a folder already ending in a separator gets no second one.
std::string Join(const std::string& folder, const std::string& rel) {
  if (folder.empty()) return rel;
  return IsSep(folder.back()) ? folder + rel : folder + "\\" + rel;
}

// The target without trailing separators, keeping a bare root such as "C:\" or "/" whole.
std::string TrimTarget(std::string t) {
  while (t.size() > 1 && IsSep(t.back()) && !(t.size() == 3 && t[1] == ':')) t.pop_back();
  // "C:\dir\\" becomes "C:\dir", while "C:\" and "/" stay whole.
  return t;
}

std::string Parent(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos) return {};
  // "C:\a\b" gives "C:\a", "C:\a" gives "C:\", and "C:\" gives itself, so walking up stops
  // changing at a root.
  if (cut == 0 || (cut == 2 && path[1] == ':')) return path.substr(0, cut + 1);  // a root
  return path.substr(0, cut);
}

// Creates path and every missing folder above it.
std::string MakeDirs(Disk& disk, const std::string& path) {
  std::vector<std::string> missing;
  for (std::string p = path; !p.empty() && !disk.IsDir(p); p = Parent(p)) {
    // The parent of a root is the root again, so a missing root would otherwise be pushed forever.
    if (!missing.empty() && p == missing.back()) break;  // a root that is not there
    missing.push_back(p);
  }
  // Folders are made from the highest missing one down, since MakeDir makes one level.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    std::string why = disk.MakeDir(*it);
    if (!why.empty()) return "Cannot create the folder " + *it + "\r\n" + why;
  }
  return {};
}

// The first folder from just below target down to folder that is a link, or empty. Nothing
// is written through one: it may lead anywhere, and the elevated caller would follow it.
std::string LinkBelow(Disk& disk, const std::string& target, const std::string& folder) {
  std::string found;
  // Only folders strictly below target are tested, and the loop runs to the top, so the link
  // closest to target is the one reported.
  for (std::string p = folder; p.size() > target.size(); p = Parent(p)) {
    if (disk.IsLink(p)) found = p;
  }
  return found;
}

constexpr std::size_t kChunk = 256 * 1024;

std::string Damaged(const Entry& e, std::string_view what) {
  return "The archive is damaged: the entry \"" + e.name + "\" " + std::string(what) +
         ".\r\nThe files before it are in place; it and the files after it were not written.";
}

// Moves one entry's data from the archive into file, inflating it when it is deflated, and
// checks its size and CRC-32 on the way. report(bytes of this entry so far) may stop it.
ExitCode CopyData(Source& archive, const Entry& e, std::uint64_t start, OutFile& file,
                  std::vector<char>& in, std::vector<char>& out,
                  const std::function<bool(std::uint64_t)>& report, std::string& why) {
  z_stream z{};
  // Method 8 is raw deflate, hence the negative window bits; stored data needs no stream.
  if (e.method == 8 && inflateInit2(&z, -MAX_WBITS) != Z_OK) {
    why = "Out of memory.";
    return kExitWriteFailed;
  }
  // Ends the inflate stream on every return path.
  struct End {
    z_stream* z;
    bool on;
    ~End() {
      if (on) inflateEnd(z);
    }
  } end{&z, e.method == 8};
  std::uint64_t left = e.packedSize, produced = 0;
  uLong crc = crc32(0, nullptr, 0);
  auto take = [&](std::size_t n) {
    bool ok = archive.ReadAt(start, in.data(), n);
    start += n;
    left -= n;
    return ok;
  };
  auto deliver = [&](const char* data, std::size_t n) {
    produced += n;
    // Checked before the write, so bytes beyond the entry's size never reach the file.
    if (produced > e.size) {
      why = Damaged(e, "holds more data than its size says");
      return kExitDamagedArchive;
    }
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(n));
    if (std::string w = file.Write(data, n); !w.empty()) {
      why = w;
      return kExitWriteFailed;
    }
    if (report && !report(produced)) return kExitStopped;
    return kExitSuccess;
  };
  const std::string cutShort = Damaged(e, "is cut short");
  if (e.method == 0) {
    while (left > 0) {
      std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
      if (!take(n)) return why = cutShort, kExitDamagedArchive;
      if (ExitCode c = deliver(in.data(), n); c != kExitSuccess) return c;
    }
  } else {
    for (int r = Z_OK; r != Z_STREAM_END;) {
      // Input is refilled only once the previous chunk is fully consumed and compressed bytes
      // remain.
      if (z.avail_in == 0 && left > 0) {
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
        if (!take(n)) return why = cutShort, kExitDamagedArchive;
        z.next_in = reinterpret_cast<Bytef*>(in.data());
        z.avail_in = static_cast<uInt>(n);
      }
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      r = inflate(&z, Z_NO_FLUSH);
      // Z_BUF_ERROR is tolerated while compressed bytes remain, as the next pass can refill; with
      // none left the stream ended early and the entry is cut short.
      if (r != Z_OK && r != Z_STREAM_END && !(r == Z_BUF_ERROR && left > 0))
        return why = r == Z_BUF_ERROR ? cutShort : Damaged(e, "does not inflate"),
               kExitDamagedArchive;
      if (ExitCode c = deliver(out.data(), out.size() - z.avail_out); c != kExitSuccess) return c;
    }
    // Bytes after the end of the deflate stream mean the packed size overstates the data.
    if (z.avail_in != 0 || left != 0)
      return why = Damaged(e, "is longer than its compressed data"), kExitDamagedArchive;
  }
  // Size and CRC-32 are known only after all data is through, so a mismatch is caught after the
  // file is written; Extract then drops it unplaced.
  if (produced != e.size)
    return why = Damaged(e, "is shorter than its size says"), kExitDamagedArchive;
  if (crc != e.crc) return why = Damaged(e, "does not match its CRC-32"), kExitDamagedArchive;
  return kExitSuccess;
}

}  // namespace

bool ParseCommandLine(std::string_view commandLine, Options& out, std::string& error) {
  std::vector<std::string> words = cmdwords::Split(commandLine);
  // Options are reset first, and -quiet is scanned before any other check, so even a missing
  // target is told without a box.
  out = Options{};
  for (std::size_t i = 1; i < words.size(); ++i)
    if (winnames::SameFolded(words[i], "-quiet")) out.quiet = true;
  // A first word starting with '-' is a switch, not a target.
  if (words.size() < 2 || words[1].empty() || words[1][0] == '-') {
    error = "No target folder was given.\r\n" + std::string(kUsage);
    return false;
  }
  out.target = words[1];
  for (std::size_t i = 2; i < words.size(); ++i) {
    if (winnames::SameFolded(words[i], "-directories")) {
      out.directories = true;
    } else if (winnames::SameFolded(words[i], "-overwrite")) {
      out.overwrite = true;
    } else if (winnames::SameFolded(words[i], "-quiet")) {
      // taken above
    } else {
      error = "Unknown word on the command line: " + words[i] + "\r\n" + std::string(kUsage);
      return false;
    }
  }
  return true;
}

std::string QuietLine(std::string_view message) {
  std::string line = "zip: ";
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (message[i] == '\r' || message[i] == '\n') {
      // A CRLF pair, a lone CR or a lone LF each become one space: "a\r\nb" gives "zip: a b\r\n".
      if (i + 1 < message.size() && message[i] == '\r' && message[i + 1] == '\n') ++i;
      line += ' ';
    } else {
      line += message[i];
    }
  }
  return line + "\r\n";
}

std::string PlacedName(const Entry& entry, const Options& options) {
  if (!options.directories) {
    if (entry.isFolder) return {};
    return entry.name.substr(entry.name.find_last_of('/') + 1);  // npos + 1 == 0
  }
  // With -directories "docs/readme.txt" becomes "docs\readme.txt"; without, it becomes
  // "readme.txt".
  std::string path = entry.name;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

Outcome Extract(Source& archive, const Options& options, Disk& disk, const Progress& progress) {
  Outcome out;
  auto fail = [&out](ExitCode code, std::string message) {
    out.code = code;
    out.message = std::move(message);
  };
  Catalog catalog = zipfile::ReadCatalog(archive);
  // A refused or damaged catalog ends the run before the target is even created.
  if (catalog.problem != Problem::kNone) {
    fail(catalog.problem == Problem::kRefused ? kExitRefusedEntry : kExitDamagedArchive,
         catalog.error + "\r\nNothing was written.");
    return out;
  }
  const std::string target = TrimTarget(options.target);
  if (std::string why = MakeDirs(disk, target); !why.empty()) {
    fail(kExitWriteFailed, why);
    return out;
  }

  // The read and inflate buffers are made once and reused for every entry.
  std::vector<char> in(kChunk), inflated(kChunk);
  const std::uint64_t total = catalog.totalSize;
  std::uint64_t done = 0;
  // Holds folders already checked and made, so each is tested for links and created once.
  std::set<std::string> made;
  CommitQueue queue;
  const std::string notWritten =
      "\r\nThe files before it are in place; it and the files after it were not written.";
  for (const Entry& e : catalog.entries) {
    const std::string placed = PlacedName(e, options);
    if (placed.empty()) continue;
    const std::string full = Join(target, placed);
    const std::string folder = e.isFolder ? full : Parent(full);
    if ((options.directories || e.isFolder) && made.insert(folder).second) {
      // Before any folder is made, which would go through it.
      if (std::string link = LinkBelow(disk, target, folder); !link.empty()) {
        fail(kExitRefusedEntry, "The folder " + link +
                                    " is a link to another place; nothing is written through it." +
                                    notWritten);
        break;
      }
      if (std::string why = MakeDirs(disk, folder); !why.empty()) {
        fail(kExitWriteFailed, why);
        break;
      }
    }
    if (e.isFolder) continue;
    if (progress && !progress(placed, done, total)) {
      fail(kExitStopped,
           "Extraction was stopped; " + placed + " and the files after it were not written.");
      break;
    }
    // A kept file still adds its size to done, so progress reaches the total.
    if (!options.overwrite && disk.Exists(full)) {
      ++out.kept;
      done += e.size;
      continue;
    }
    std::uint64_t dataStart = 0;
    std::string why;
    if (!zipfile::LocateData(archive, e, catalog.directoryStart, dataStart, why)) {
      fail(kExitDamagedArchive, why + notWritten);
      break;
    }
    std::unique_ptr<OutFile> file = disk.Create(full, why);
    if (!file) {
      fail(kExitWriteFailed, "Cannot write the file " + full + "\r\n" + why);
      break;
    }
    // Adds the bytes of earlier files, so the counts cover the whole archive.
    auto report = [&](std::uint64_t n) { return !progress || progress(placed, done + n, total); };
    ExitCode code = CopyData(archive, e, dataStart, *file, in, inflated, report, why);
    if (code == kExitWriteFailed) why = "Cannot write the file " + full + "\r\n" + why;
    if (code == kExitStopped)
      why = "Extraction was stopped; " + placed + " and the files after it were not written.";
    if (code != kExitSuccess) {
      fail(code, why);
      break;
    }
    // Push fails only after an earlier placement failed; out.code stays success here so the
    // failure from Finish is the one reported.
    if (!queue.Push(std::move(file), e, full)) break;  // a placement failed: Finish says which
    done += e.size;
    ++out.written;
  }
  // Everything handed over is placed (or failed) before the outcome is told.
  if (std::string why = queue.Finish(); !why.empty() && out.code == kExitSuccess)
    fail(kExitWriteFailed, "Cannot write the file " + why);
  // The closing call has an empty name and done equal to total, and is made only on success.
  if (out.code == kExitSuccess && progress) progress({}, total, total);
  return out;
}

}  // namespace vzip
