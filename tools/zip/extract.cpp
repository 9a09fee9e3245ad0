#include "tools/zip/extract.h"

#include <set>

namespace vzip {
namespace {

constexpr std::string_view kUsage =
    "Usage: zip <target folder> [-directories] [-overwrite]\r\n"
    "-directories recreates the archive's folders; -overwrite replaces existing files.";

std::vector<std::string> SplitWords(std::string_view s) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (true) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i == s.size()) return words;
    std::string w;
    bool quoted = false;
    for (; i < s.size() && (quoted || (s[i] != ' ' && s[i] != '\t')); ++i) {
      if (s[i] == '"')
        quoted = !quoted;
      else
        w += s[i];
    }
    words.push_back(w);
  }
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

bool IsSep(char c) {
  return c == '\\' || c == '/';
}

std::string Join(const std::string& folder, const std::string& rel) {
  if (folder.empty()) return rel;
  return IsSep(folder.back()) ? folder + rel : folder + "\\" + rel;
}

// The target without trailing separators, keeping a bare root such as "C:\" or "/" whole.
std::string TrimTarget(std::string t) {
  while (t.size() > 1 && IsSep(t.back()) && !(t.size() == 3 && t[1] == ':')) t.pop_back();
  return t;
}

std::string Parent(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos) return {};
  if (cut == 0 || (cut == 2 && path[1] == ':')) return path.substr(0, cut + 1);  // a root
  return path.substr(0, cut);
}

// Creates path and every missing folder above it.
std::string MakeDirs(Disk& disk, const std::string& path) {
  std::vector<std::string> missing;
  for (std::string p = path; !p.empty() && !disk.IsDir(p); p = Parent(p)) {
    if (!missing.empty() && p == missing.back()) break;  // a root that is not there
    missing.push_back(p);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    std::string why = disk.MakeDir(*it);
    if (!why.empty()) return "Cannot create the folder " + *it + "\r\n" + why;
  }
  return {};
}

}  // namespace

bool ParseCommandLine(std::string_view commandLine, Options& out, std::string& error) {
  std::vector<std::string> words = SplitWords(commandLine);
  out = Options{};
  if (words.size() < 2 || words[1].empty() || words[1][0] == '-') {
    error = "No target folder was given.\r\n" + std::string(kUsage);
    return false;
  }
  out.target = words[1];
  for (std::size_t i = 2; i < words.size(); ++i) {
    if (EqualsNoCase(words[i], "-directories")) {
      out.directories = true;
    } else if (EqualsNoCase(words[i], "-overwrite")) {
      out.overwrite = true;
    } else {
      error = "Unknown word on the command line: " + words[i] + "\r\n" + std::string(kUsage);
      return false;
    }
  }
  return true;
}

std::vector<Step> Plan(const std::vector<Entry>& entries, const Options& options) {
  std::vector<Step> steps;
  for (const Entry& e : entries) {
    std::string path = e.name;
    if (options.directories) {
      for (char& c : path)
        if (c == '/') c = '\\';
    } else {
      path = path.substr(path.find_last_of('/') + 1);  // npos + 1 == 0
    }
    steps.push_back({path, &e});
  }
  return steps;
}

Outcome Extract(std::string_view image, const Options& options, Disk& disk,
                const Progress& progress) {
  Outcome out;
  ReadResult archive = ReadArchive(image);
  if (!archive.ok) {
    out.message = archive.error + "\r\nNothing was written.";
    return out;
  }
  std::string target = TrimTarget(options.target);
  if (std::string why = MakeDirs(disk, target); !why.empty()) {
    out.message = why;
    return out;
  }
  std::vector<Step> steps = Plan(archive.entries, options);
  std::set<std::string> made;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (progress && !progress(steps[i].path, i, steps.size())) {
      out.message = "Extraction was stopped; the remaining files were not written.";
      return out;
    }
    std::string full = Join(target, steps[i].path);
    std::string folder = Parent(full);
    if (options.directories && made.insert(folder).second) {
      if (std::string why = MakeDirs(disk, folder); !why.empty()) {
        out.message = why;
        return out;
      }
    }
    if (!options.overwrite && disk.Exists(full)) {
      ++out.kept;
      continue;
    }
    if (std::string why = disk.WriteFile(full, steps[i].entry->data); !why.empty()) {
      out.message = "Cannot write the file " + full + "\r\n" + why;
      return out;
    }
    ++out.written;
  }
  if (progress) progress({}, steps.size(), steps.size());
  out.ok = true;
  return out;
}

}  // namespace vzip
