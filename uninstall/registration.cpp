#include "uninstall/registration.h"

#include <cctype>
#include <ctime>

#include "install/log.h"
#include "install/module11.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "uninstall/product_list.h"

namespace uninstall {

namespace log = MODULE11::log;
using MODULE11::InstallState;
using MODULE11::Placed;
using MODULE11::Report;
using MODULE11::RunInfo;

namespace {

// A registry key name takes any character but the backslash (and we keep out control
// characters); blanks at either end would only confuse.
std::string KeyFromTitle(const std::string& title) {
  std::string key;
  for (unsigned char c : title) key += c == '\\' || c < 32 ? '_' : static_cast<char>(c);
  const std::size_t first = key.find_first_not_of(' ');
  const std::size_t last = key.find_last_not_of(' ');
  return first == std::string::npos ? "Setup" : key.substr(first, last - first + 1);
}

std::string Today() {
  std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", std::localtime(&now));
  return text;
}

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

}  // namespace

ProductInfo ReadProductInfo(const std::string& titleLine) {
  ProductInfo info{KeyFromTitle(titleLine), "", ""};
  std::string text;
  if (files::ReadWhole(medianames::kProductInfo, text, 64 << 10) != err::kOk) return info;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
    if (name == "key" && !value.empty())
      info.key = KeyFromTitle(value);
    else if (name == "version")
      info.version = value;
    else if (name == "publisher")
      info.publisher = value;
  }
  return info;
}

void Register(const InstallState& state, const RunInfo& run, bool createdInstallDir,
              Report& report) {
  if (run.program.empty()) return;
  const ProductInfo product = ReadProductInfo(state.TitleLine);
  InstallRecord record;
  record.product = state.TitleLine;
  record.version = product.version;
  record.publisher = product.publisher;
  record.key = product.key;
  record.installDir = state.InstallDir;
  record.createdInstallDir = createdInstallDir;
  record.switches.push_back(run.switches);
  std::uint64_t bytes = 0;
  for (const Placed& p : report.placed) {
    if (!p.shortcut) {
      record.systemFiles.push_back({p.target, p.existedBefore});
      bytes += files::Examine(p.source).size;
      continue;
    }
    std::string link;
    if (files::ReadWhole(p.source, link) == err::kOk)
      record.shortcuts.push_back({p.target, link.size(), Crc32(link)});
  }
  ListProduct(medianames::kArchiveFile, record);
  for (const auto& f : record.productFiles) bytes += f.size;

  const std::string recordPath = state.InstallDir + kRecordName;
  std::string earlier;
  if (files::ReadWhole(recordPath, earlier) == err::kOk) {
    if (auto older = ReadRecord(earlier)) record = MergeRecords(*older, record);
  }
  const std::string uninstaller = state.InstallDir + kUninstallerName;
  log::Line("record: " + recordPath);
  if (files::WriteWhole(recordPath, WriteRecord(record)) != err::kOk) {
    report.failedSteps.push_back("Could not write " + recordPath + ".");
    return;  // without a record the uninstaller could remove nothing
  }
  log::Line("uninstaller: " + uninstaller);
  if (files::CopyFile(run.program, uninstaller) != err::kOk) {
    report.failedSteps.push_back("Could not copy the uninstaller to " + uninstaller + ".");
    return;
  }
  const std::vector<registry::Value> values = {
      {"DisplayName", record.product},
      {"DisplayVersion", record.version},
      {"Publisher", record.publisher},
      {"InstallLocation", record.installDir},
      {"UninstallString", Quoted(uninstaller) + " /UNINSTALL"},
      {"QuietUninstallString", Quoted(uninstaller) + " /UNINSTALL /VERYSILENT"},
      {"EstimatedSize", "", true, static_cast<std::uint32_t>((bytes + 1023) / 1024)},
      {"NoModify", "", true, 1},
      {"NoRepair", "", true, 1},
      {"InstallDate", Today()},
  };
  log::Line("entry in the list of installed programs: " + record.key);
  if (registry::WriteUninstallEntry(record.key, values) != err::kOk)
    report.failedSteps.push_back("Could not add " + record.product +
                                 " to the list of installed programs.");
}

}  // namespace uninstall
