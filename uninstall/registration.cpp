/*
 * Records a finished install so that it can be removed again. Register builds an InstallRecord
 * from the install state, the report of what setup placed and the media's product info. It merges
 * that record with the product's earlier one when TrustedEarlier accepts it, writes the result
 * admin-only into the installation folder and copies the uninstaller beside it. Last, it writes
 * the entry, which holds the record's SHA-256 as its seal. A failed write goes into
 * report.failedSteps and ends the steps after it. Refuses runs before any copying, through
 * RefusedFolder and then RefusedNewerRecord.
 */
#include "uninstall/registration.h"

#include <ctime>
#include <optional>

#include "install/install.h"
#include "install/log.h"
#include "install/state.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/sha256.h"
#include "uninstall/product_list.h"
#include "uninstall/shared_files.h"
#include "uninstall/trust.h"

namespace uninstall {

namespace log = MODULE11::log;
using MODULE11::InstallState;
using MODULE11::Placed;
using MODULE11::Report;

namespace {

std::string Today() {
  std::time_t now = std::time(nullptr);
  char text[16];
  // Eight digits (year, month, day) with no separators, for InstallDate; a buffer of 16 holds them
  // and the closing NUL.
  std::strftime(text, sizeof text, "%Y%m%d", std::localtime(&now));
  return text;
}

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

// The product's earlier record, when it is one setup sealed for this product in this folder;
// anything else is no record of this install's to build on.
std::optional<InstallRecord> TrustedEarlier(const std::string& recordPath,
                                            const InstallRecord& record) {
  std::string text;
  if (files::ReadWhole(recordPath, text, kRecordLimit) != err::kOk) return std::nullopt;
  std::optional<InstallRecord> older = ReadRecord(text);
  // This stays the reason when ReadRecord rejects the text, because neither branch below runs
  // then.
  std::string why = "it is damaged";
  // The key is checked before Distrust, so a record of another product in this folder is reported
  // as such.
  if (older && older->key != record.key)
    why = "it is the record of " + older->key;
  else if (older)
    why = Distrust(*older, text, record.installDir);
  if (older && why.empty()) return older;
  log::Line("the earlier record is not built on (" + why + "); a new one starts");
  return std::nullopt;
}

}  // namespace

std::string RefusedFolder(const InstallState& state) {
  const std::string location =
      registry::UninstallValue(ReadProductInfo(state.TitleLine).key, kLocationValue);
  // With no entry, or no location in it, the folder is free. FoldersMatch ignores case and a
  // trailing backslash, so reinstalling into the recorded folder is not refused here.
  if (location.empty() || FoldersMatch(location, state.InstallDir)) return {};
  return state.InstallDir + " cannot be used: " + state.TitleLine + " is installed in " + location +
         " already (remove it first, or install it into that folder).";
}

std::string RefusedNewerRecord(const InstallState& state) {
  std::string text;
  const std::string recordPath = state.InstallDir + kRecordName;
  // A missing or unreadable record, or a later-format one that no entry seals, does not refuse. It
  // counts as damaged, and a new record replaces it.
  if (files::ReadWhole(recordPath, text, kRecordLimit) != err::kOk ||
      !SealedNewerRecord(text, state.InstallDir))
    return {};
  return state.InstallDir +
         " holds the install record of a later version of setup, which this "
         "setup cannot update: install " +
         state.TitleLine + " with that version.";
}

bool ProductRegistration::Refuses(const InstallState& state, MODULE11::Outcome& refusal) {
  using MODULE11::Ending;
  // Another folder would leave the first install's files without their record.
  if (std::string why = RefusedFolder(state); !why.empty()) {
    refusal = {Ending::FolderRefused, {}, std::move(why)};
    return true;
  }
  if (std::string why = RefusedNewerRecord(state); !why.empty()) {
    refusal = {Ending::NewerRecord, {}, std::move(why)};
    return true;
  }
  return false;
}

void ProductRegistration::Register(const InstallState& state, bool createdInstallDir,
                                   Report& report) {
  uninstall::Register(state, program_, switches_, createdInstallDir, report);
}

void Register(const InstallState& state, const std::string& program, const std::string& switches,
              bool createdInstallDir, Report& report) {
  const ProductInfo product = ReadProductInfo(state.TitleLine);
  InstallRecord record;
  record.product = state.TitleLine;
  record.version = product.version;
  record.publisher = product.publisher;
  record.key = product.key;
  record.installDir = state.InstallDir;
  record.createdInstallDir = createdInstallDir;
  record.systemDirs.push_back(state.SystemDir);
  record.switches.push_back(switches);
  // Bytes setup copied into the system folder; the product file sizes are added below, and the sum
  // becomes EstimatedSize.
  std::uint64_t bytes = ListSystemFiles(state, report, record);
  for (const Placed& p : report.placed) {
    std::string link;
    // The size and CRC of the link setup placed, read from its source, let the uninstaller leave a
    // link the user altered. If the source cannot be read, that shortcut stays out of the record.
    if (p.shortcut && files::ReadWhole(p.source, link) == err::kOk)
      record.shortcuts.push_back({p.target, link.size(), Crc32(link)});
  }
  ListProduct(medianames::kArchiveFile, record);
  for (const auto& f : record.productFiles) bytes += f.size;

  const std::string recordPath = state.InstallDir + kRecordName;
  // Counting comes before the merge. Given the earlier record, CountShared skips the system files
  // that record already lists, so installing again into the same folder does not count them twice.
  const std::optional<InstallRecord> older = TrustedEarlier(recordPath, record);
  CountShared(record, older ? &*older : nullptr);
  if (older) record = MergeRecords(*older, record);
  const std::string uninstaller = state.InstallDir + kUninstallerName;
  log::Line("record: " + recordPath);
  // This exact text is both written and hashed for the seal, so the record must not change after
  // this line.
  const std::string text = WriteRecord(record);
  // The elevated uninstaller runs the one and trusts the other: both are made for
  // administrators alone from their first byte, whatever the folder lets others do.
  if (files::WriteWhole(recordPath, text, files::Access::AdminOnly) != err::kOk) {
    report.failedSteps.push_back("Could not write " + recordPath + ".");
    return;  // without a record the uninstaller could remove nothing
  }
  log::Line("uninstaller: " + uninstaller);
  if (files::CopyFile(program, uninstaller, nullptr, files::Access::AdminOnly) != err::kOk) {
    report.failedSteps.push_back("Could not copy the uninstaller to " + uninstaller + ".");
    return;
  }
  // EstimatedSize is in KiB, rounded up: 1025 bytes give (1025 + 1023) / 1024 = 2.
  const std::vector<registry::Value> values = {
      {"DisplayName", record.product},
      {"DisplayVersion", record.version},
      {"Publisher", record.publisher},
      {kLocationValue, record.installDir},
      {"UninstallString", Quoted(uninstaller) + " /UNINSTALL"},
      {"QuietUninstallString", Quoted(uninstaller) + " /UNINSTALL /VERYSILENT"},
      {"EstimatedSize", "", true, static_cast<std::uint32_t>((bytes + 1023) / 1024)},
      {"NoModify", "", true, 1},
      {"NoRepair", "", true, 1},
      {"InstallDate", Today()},
      // The record lies where a standard user can write; the entry only administrators can.
      {kSealValue, sha256::Hex(text)},
  };
  log::Line("entry in the list of installed programs: " + record.key);
  if (registry::WriteUninstallEntry(record.key, values) != err::kOk)
    report.failedSteps.push_back("Could not add " + record.product +
                                 " to the list of installed programs.");
}

}  // namespace uninstall
