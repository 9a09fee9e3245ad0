#pragma once
// After the copies: the install record, the uninstaller and the program's entry in the list
// of installed programs, so that it can be removed again.
#include <string>
#include <vector>

#include "install/media_names.h"
#include "install/prompts.h"
#include "install/record.h"

namespace MODULE11 {

using medianames::kRecordName;
using medianames::kUninstallerName;

// What this run is, set once at start-up.
struct RunInfo {
  std::string program;   // setup's own file, copied as the uninstaller; empty: no registration
  std::string switches;  // the command line's switches, for the record
};
RunInfo& Run();

// From the media's product.txt ("key=", "version=", "publisher=" lines); without it the
// title line names the product and the version stays empty.
struct ProductInfo {
  std::string key, version, publisher;
};
ProductInfo ReadProductInfo(const std::string& titleLine);

// The archive's files and folders as it lays them out (nothing when zip is not a ZIP that
// can be listed).
void ListProduct(const std::string& archive, InstallRecord& record);

// Writes the record (merged with one already there), the uninstaller and the entry; each
// failure is a failed step in the report.
void Register(bool createdInstallDir, Report& report);

}  // namespace MODULE11
