/*
 * Builds installer media in a fresh folder beside the output and swaps it into place only when
 * every step succeeds. BuildMedia checks the input and makes the folder with mkdtemp. Fill then
 * writes the setup, agreement and product files, copies the system files and the setup program,
 * writes two shortcuts with lnk::Write, and packs the product into a self-extracting archive.
 * External programs run through Tool, which turns a failed start or nonzero exit into a message.
 * Every step reports through the shared error string, and the first failure stops the chain.
 */
#include "tools/mkmedia/build_media.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "mediaformat/media_names.h"
#include "tools/mklnk/shelllink.h"
#include "tools/mkmedia/run_tool.h"
#include "tools/zip/posix_disk.h"

namespace fs = std::filesystem;

namespace media {
namespace {

// Where setup.exe copies the shortcuts; their relative paths are worked out from there.

bool Slurp(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  // A missing or unreadable file makes the stream fail, so the caller sees false.
  return static_cast<bool>(in);
}

bool Spit(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Success requires the flush to succeed, so a short write is reported here and not lost.
  return static_cast<bool>(out.flush());
}

bool Tool(const std::vector<std::string>& argv, const std::string& cwd, std::string& error,
          const std::string& input = {}) {
  std::string output;
  int rc = RunTool(argv, cwd, output, input);
  if (rc == 0) return true;
  // A negative code means the program never started. Otherwise the message reads like "zip failed
  // with exit code 12", followed by the tool's output when there is any.
  error = argv[0] +
          (rc < 0 ? " could not be started (is it installed?)"
                  : " failed with exit code " + std::to_string(rc)) +
          (output.empty() ? "." : ":\n" + output);
  return false;
}

// The archive must open with standard tools and pass every check zip.exe makes.
bool VerifyArchive(const fs::path& exe, std::string& error) {
  // unzip -tqq tests every entry quietly; the archive must then also give a catalog with no
  // problem, and a file that cannot be opened is refused as well.
  if (!Tool({"unzip", "-tqq", exe.string()}, {}, error)) return false;
  int fd = open(exe.c_str(), O_RDONLY | O_CLOEXEC);
  vzip::FileSource source(fd);
  zipfile::Catalog catalog = zipfile::ReadCatalog(source);
  if (fd < 0 || catalog.problem != zipfile::Problem::kNone) {
    error = "zip.exe would refuse this product. " + catalog.error;
    return false;
  }
  return true;
}

bool MakeArchive(const MediaInput& in, const fs::path& stage, std::string& error) {
  const fs::path zip = stage / "product.zip", exe = stage / medianames::kArchiveFile;
  // Paths in the archive are relative to the product folder, folders included (so empty
  // ones survive); -X leaves out Unix owners and permissions.
  if (!Tool({"zip", "-q", "-r", "-9", "-X", zip.string(), "."}, in.product, error)) return false;
  // The archive's comment is the title zip.exe shows in its caption.
  if (!Tool({"zip", "-q", "-z", zip.string()}, {}, error, in.title)) return false;
  std::string stub, archive;
  // The stub is prepended to the plain archive, which leaves its offsets wrong until zip -A below.
  if (!Slurp(in.zipStub, stub) || !Slurp(zip, archive) || !Spit(exe, stub + archive)) {
    error = "Cannot write " + exe.string() + ".";
    return false;
  }
  fs::remove(zip);
  // zip -A moves the archive's offsets past the stub, as a self-extractor needs.
  return Tool({"zip", "-q", "-A", exe.string()}, {}, error) && VerifyArchive(exe, error);
}

bool Sign(const MediaInput& in, const fs::path& file, std::string& error) {
  fs::path signedFile = file;
  signedFile += ".signed";
  std::vector<std::string> argv = {"osslsigncode", "sign",        "-pkcs12", in.certificate,
                                   "-n",           in.title,      "-h",      "sha256",
                                   "-in",          file.string(), "-out",    signedFile.string()};
  // The password goes right after the certificate, giving "sign -pkcs12 CERT -pass PW -n ...", and
  // only when one is given.
  if (!in.password.empty()) argv.insert(argv.begin() + 4, {"-pass", in.password});
  if (!Tool(argv, {}, error)) return false;
  std::error_code ec;
  // Signing writes to .signed, and the signed file replaces the original only after the tool
  // succeeds.
  fs::rename(signedFile, file, ec);
  if (ec) error = "Cannot replace " + file.string() + ": " + ec.message();
  return !ec;
}

// Exactly two shortcuts; their relative paths are worked out from kClassicDesktop, and errors name
// them 1-based.
bool WriteLinks(const MediaInput& in, const fs::path& stage, std::string& error) {
  for (int i = 0; i < 2; ++i) {
    lnk::Link link;
    link.target = in.links[i].target;
    link.description = in.links[i].description;
    link.workingDir = in.links[i].workingDir;
    link.relativePath = lnk::RelativeFrom(medianames::kClassicDesktop, link.target);
    std::string why;
    std::optional<std::string> bytes = lnk::Write(link, why);
    const std::string name = medianames::kShortcuts[i].source;
    if (!bytes) {
      error = "Shortcut " + std::to_string(i + 1) + " (" + name + "): " + why;
      return false;
    }
    if (!Spit(stage / name, *bytes)) {
      error = "Cannot write " + (stage / name).string() + ".";
      return false;
    }
  }
  return true;
}

bool Fill(const MediaInput& in, const fs::path& stage, std::string& error) {
  std::string agreement, eula;
  if (!Slurp(in.agreement, agreement)) {
    error = "Cannot read the agreement file " + in.agreement + ".";
    return false;
  }
  if (!AgreementText(agreement, eula, error)) return false;
  const std::string product = mediaformat::WriteProductInfo(ProductInfoOf(in));
  std::string inf;
  if (!mediaformat::WriteSetupInf(SetupInfOf(in), inf)) {
    error = "setup.inf has a character that Windows-1252 lacks.";  // Check keeps it out
    return false;
  }
  if (!Spit(stage / medianames::kSetupInf, inf) || !Spit(stage / medianames::kAgreement, eula) ||
      (!product.empty() && !Spit(stage / medianames::kProductInfo, product))) {
    error = "Cannot write into " + stage.string() + ".";
    return false;
  }
  std::error_code ec;
  for (const std::string& path : in.systemFiles) {
    // Without an overwrite option, a second system file with the same file name fails the copy.
    fs::copy_file(path, stage / fs::path(path).filename(), ec);
    if (ec) {
      error = "Cannot copy the system file " + path + ": " + ec.message();
      return false;
    }
  }
  fs::copy_file(in.setupExe, stage / medianames::kSetupProgram, ec);
  if (ec) {
    error = "Cannot copy " + in.setupExe + ": " + ec.message();
    return false;
  }
  if (!WriteLinks(in, stage, error) || !MakeArchive(in, stage, error)) return false;
  // Without a certificate the media stays unsigned and is complete here.
  if (in.certificate.empty()) return true;
  // The archive is verified again because signing has rewritten it.
  return Sign(in, stage / medianames::kSetupProgram, error) &&
         Sign(in, stage / medianames::kArchiveFile, error) &&
         VerifyArchive(stage / medianames::kArchiveFile, error);
}

}  // namespace

bool BuildMedia(const MediaInput& in, const std::string& outDir, std::string& error) {
  error = Check(in);
  if (!error.empty()) return false;
  fs::path out = fs::absolute(outDir).lexically_normal();
  // A trailing slash leaves an empty file name, so "/tmp/out/" is taken as "/tmp/out".
  if (out.filename().empty()) out = out.parent_path();
  std::error_code ec;
  fs::create_directories(out.parent_path(), ec);
  // mkdtemp fills in the XXXXXX. The folder sits beside out so that the rename or swap stays on
  // one filesystem.
  std::string pattern = out.string() + ".new-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    error = "Cannot make a folder beside " + out.string() + ".";
    return false;
  }
  const fs::path stage = pattern;
  bool ok = Fill(in, stage, error);
  if (ok) {
    // mkdtemp creates the folder as 0700; the media is widened to 0755.
    fs::permissions(stage, fs::perms(0755), ec);
    // Swap in one step when a previous media is there, then drop it.
    if (!fs::exists(out)) {
      ok = rename(stage.c_str(), out.c_str()) == 0;
    } else if (renameat2(AT_FDCWD, stage.c_str(), AT_FDCWD, out.c_str(), RENAME_EXCHANGE) != 0) {
      ok = false;
    }
    if (!ok) error = "Cannot put the new media in place at " + out.string() + ".";
  }
  fs::remove_all(stage, ec);  // the unfinished media, or the previous one after the swap
  return ok;
}

}  // namespace media
