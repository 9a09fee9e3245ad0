// mkmedia: builds the installation media for a product. See Usage() or --help.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "mediaformat/setup_inf.h"
#include "platform/textfile.h"
#include "tools/mkmedia/build_media.h"
#include "tools/mkmedia/release_zip.h"

namespace {

// Printed to standard error by Usage on a refusal and to standard output by --help; a new option
// needs its line here as well as its entry in main's tables.
constexpr char kUsage[] =
    R"(usage: mkmedia --out DIR --product DIR --title TEXT --install-dir DIR --eula FILE
               [--system-file FILE]... --setup SETUP.EXE --stub ZIP.EXE
               --link1 TARGET [--link1-description TEXT] [--link1-workdir DIR]
               --link2 TARGET [--link2-description TEXT] [--link2-workdir DIR]
               [--version TEXT] [--publisher TEXT] [--key TEXT]
               [--sign CERT.pfx [--sign-password TEXT]] [--release-zip [NAME]]
       mkmedia --print-inf title|install-dir|system-files SETUP.INF
       mkmedia --write-inf SETUP.INF --title TEXT --install-dir DIR [--system-file NAME]...

Writes a complete installation media folder DIR:
  setup.inf      TEXT, the install DIR and the system files' names (Windows-1252, CR LF)
  eula.txt       the agreement FILE as Windows-1252 text with CR LF line ends
  system files   each --system-file (at most 51, plain Windows file names)
  vellma~1.lnk   shortcut to --link1 TARGET (absolute, e.g. C:\App\bin\app.exe)
  vellma~2.lnk   shortcut to --link2 TARGET
  zip.exe        the archive stub --stub with the product folder zipped behind it
                 (Info-ZIP zip -9 -X, offsets fixed with zip -A, tested with unzip -t)
  setup.exe      the installer --setup
  product.txt    --key, --version and --publisher, for the list of installed programs
                 (only when given; the key defaults to the title)
With --sign, setup.exe and zip.exe are Authenticode-signed with osslsigncode.
With --release-zip, the finished media is also written as one ZIP for download tools:
NAME, or vellmar-<version>.zip beside DIR; setup.exe first, then the other files, each
with one fixed time and mode, so the same media gives the same bytes.
The media is built beside DIR and replaces it only when complete; on any refusal or
failure DIR is left as it was and the reason is printed.
--print-inf prints one field of a setup.inf as setup.exe reads it, in UTF-8: the title,
the installation directory, or the system files' names one a line; it fails where setup.exe
would say "Could not open setup.inf!!!".
--write-inf writes only a setup.inf, with the checks above of its lines and names.
)";

// Status 2 marks a misuse of the command line; failed checks and builds return 1 instead.
int Usage(const std::string& why) {
  if (!why.empty()) std::cerr << "mkmedia: " << why << "\n";
  std::cerr << kUsage;
  return 2;
}

// --print-inf FIELD FILE: for scripts, which so never parse setup.inf themselves. Read with
// setup.exe's own reader, which opens Windows paths: from the file's folder, by its name.
int PrintInf(const std::string& field, const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path path = fs::absolute(file, ec);
  // The reader takes a bare name, so the working directory is moved to the file's folder; the
  // change stays for the rest of the process, which ends when PrintInf returns.
  fs::current_path(path.parent_path(), ec);
  files::TextReader reader;
  mediaformat::SetupInf inf;
  // One message covers both a path that could not be resolved and a file the reader rejects.
  if (ec || mediaformat::ReadSetupInf(reader, path.filename().string(), inf) != err::kOk) {
    std::cerr << "mkmedia: " << file << " is missing or not as setup.exe reads a setup.inf\n";
    return 1;
  }
  if (field == "title") {
    std::cout << inf.title << "\n";
  } else if (field == "install-dir") {
    std::cout << inf.installDir << "\n";
  } else if (field == "system-files") {
    for (const std::string& name : inf.systemFiles) std::cout << name << "\n";
  } else {
    // The field is checked only after the file was read, so a missing file is reported even when
    // the field name is also wrong.
    return Usage("unknown setup.inf field " + field);
  }
  return 0;
}

// --write-inf FILE --title TEXT --install-dir DIR [--system-file NAME]...: setup.inf alone,
// for tests and scripts that need no whole media.
int WriteInf(int argc, char** argv) {
  media::MediaInput in;
  bool title = false, dir = false;
  // Options come in pairs from argv[3] on, as argv[1] is --write-inf and argv[2] the output file:
  // "--write-inf a.inf --title T --install-dir D" gives i = 3 and 5.
  for (int i = 3; i < argc; i += 2) {
    const std::string opt = argv[i];
    if (i + 1 >= argc) return Usage("no value after " + opt);
    if (opt == "--system-file") {
      // --system-file may repeat; SetupInfOf later keeps only the name part of each value.
      in.systemFiles.push_back(argv[i + 1]);
      continue;
    }
    if (opt != "--title" && opt != "--install-dir")
      return Usage("--write-inf takes --title, --install-dir and --system-file, not " + opt);
    // seen refers to the flag of whichever of the two options this is, so one check refuses either
    // given twice.
    bool& seen = opt == "--title" ? title : dir;
    if (seen) return Usage(opt + " given twice");
    seen = true;
    (opt == "--title" ? in.title : in.installDir) = argv[i + 1];
  }
  if (!title || !dir) return Usage("--write-inf needs --title and --install-dir");
  // CheckSetupInf runs first; the encoding message is used only when those checks passed and
  // WriteSetupInf still returned false.
  std::string why = media::CheckSetupInf(in), bytes;
  if (why.empty() && !mediaformat::WriteSetupInf(media::SetupInfOf(in), bytes))
    why = "setup.inf has a character that Windows-1252 lacks.";
  if (!why.empty()) {
    std::cerr << "mkmedia: " << why << "\n";
    return 1;
  }
  // Binary mode keeps the CR LF line ends as they are; the file is created or truncated only after
  // every check has passed.
  std::ofstream out(argv[2], std::ios::binary);
  // The flush is checked too, as a write error may show only when the buffer is emptied.
  if (!(out << bytes) || !out.flush()) {
    std::cerr << "mkmedia: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // --print-inf and --write-inf count only as the first argument; anywhere else they are unknown
  // options.
  if (argc > 1 && std::string(argv[1]) == "--print-inf") {
    if (argc != 4) return Usage("--print-inf takes a field and a file");
    return PrintInf(argv[2], argv[3]);
  }
  // argc > 2 makes sure argv[2], the output file, exists before WriteInf reads it.
  if (argc > 2 && std::string(argv[1]) == "--write-inf") return WriteInf(argc, argv);
  media::MediaInput in;
  std::string out;
  // Each option that takes one value maps to the field it fills; an entry here is enough for the
  // loop to parse it and refuse a repeat.
  std::map<std::string, std::string*> single = {
      {"--out", &out},
      {"--product", &in.product},
      {"--title", &in.title},
      {"--install-dir", &in.installDir},
      {"--eula", &in.agreement},
      {"--setup", &in.setupExe},
      {"--stub", &in.zipStub},
      {"--link1", &in.links[0].target},
      {"--link1-description", &in.links[0].description},
      {"--link1-workdir", &in.links[0].workingDir},
      {"--link2", &in.links[1].target},
      {"--link2-description", &in.links[1].description},
      {"--link2-workdir", &in.links[1].workingDir},
      {"--version", &in.version},
      {"--publisher", &in.publisher},
      {"--key", &in.key},
      {"--sign", &in.certificate},
      {"--sign-password", &in.password},
  };
  // seen serves both the repeat check and the required check after the loop; operator[] gives
  // false for an option not yet met.
  std::map<std::string, bool> seen;
  bool release = false;
  std::string releaseZip;
  for (int i = 1; i < argc; ++i) {
    std::string opt = argv[i];
    // --help ends the run with status 0 only when reached; an earlier bad option has already
    // returned.
    if (opt == "--help" || opt == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (opt == "--release-zip") {  // its NAME is optional
      if (release) return Usage(opt + " given twice");
      release = true;
      // The next argument is taken as NAME only when it does not start with "--", so
      // "--release-zip --out D" leaves NAME empty, and a NAME beginning with "--" cannot be given.
      if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) releaseZip = argv[++i];
      continue;
    }
    if (i + 1 >= argc) return Usage("no value after " + opt);
    // Every other option takes the next argument whatever it looks like: "--title --out" sets the
    // title to "--out".
    std::string value = argv[++i];
    if (opt == "--system-file") {
      in.systemFiles.push_back(value);
    } else if (auto it = single.find(opt); it != single.end()) {
      if (seen[opt]) return Usage(opt + " given twice");
      seen[opt] = true;
      *it->second = value;
    } else {
      return Usage("unknown option " + opt);
    }
  }
  // Only these nine must appear; the other fields stay empty when not given.
  for (const char* required : {"--out", "--product", "--title", "--install-dir", "--eula",
                               "--setup", "--stub", "--link1", "--link2"})
    if (!seen[required]) return Usage(std::string(required) + " is missing");
  // With no NAME, the ZIP goes beside the media folder: --out /x/media gives /x/ plus
  // DefaultReleaseName(version). A trailing slash, as in /x/media/, leaves an empty filename, so
  // parent_path is taken twice to reach /x.
  if (release && releaseZip.empty()) {
    // The version is part of the default name, and this is refused before anything is built.
    if (in.version.empty()) return Usage("--release-zip without a NAME needs --version");
    const std::filesystem::path media = std::filesystem::absolute(out).lexically_normal();
    const std::filesystem::path beside =
        media.filename().empty() ? media.parent_path().parent_path() : media.parent_path();
    releaseZip = (beside / media::DefaultReleaseName(in.version)).string();
  }
  std::string error;
  // The release ZIP is written from the finished folder; if it fails, status is 1 but the new
  // media stays in place.
  if (!media::BuildMedia(in, out, error)) {
    std::cerr << "mkmedia: " << error << "\n";
    return 1;
  }
  std::cout << "media: " << out << "\n";
  if (!release) return 0;
  if (!media::WriteReleaseZip(out, releaseZip, error)) {
    std::cerr << "mkmedia: " << error << "\n";
    return 1;
  }
  std::cout << "release: " << releaseZip << "\n";
  return 0;
}
