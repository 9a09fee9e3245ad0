#pragma once
// After the copies: the install record, the uninstaller and the program's entry in the list
// of installed programs, so that it can be removed again.
#include <string>

#include "install/media_names.h"
#include "install/module11.h"
#include "uninstall/record.h"

namespace uninstall {

using medianames::kRecordName;
using medianames::kUninstallerName;

// From the media's product.txt ("key=", "version=", "publisher=" lines); without it the
// title line names the product and the version stays empty.
struct ProductInfo {
  std::string key, version, publisher;
};
ProductInfo ReadProductInfo(const std::string& titleLine);

// Writes the record (merged with one already there), the uninstaller and the entry; each
// failure is a failed step in the report.
void Register(const MODULE11::InstallState& state, const MODULE11::RunInfo& run,
              bool createdInstallDir, MODULE11::Report& report);

}  // namespace uninstall
