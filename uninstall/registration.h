#pragma once
// After the copies: the install record, the uninstaller and the program's entry in the list
// of installed programs, so that it can be removed again.
#include <string>
#include <utility>

#include "install/install.h"
#include "install/run_info.h"
#include "install/state.h"
#include "mediaformat/media_names.h"
#include "mediaformat/product_info.h"
#include "uninstall/record.h"

namespace uninstall {

using medianames::kRecordName;
using medianames::kUninstallerName;

// The product's key, version and publisher from the media's product.txt.
using mediaformat::ProductInfo;
using mediaformat::ReadProductInfo;

// Why the product may not be installed into state.InstallDir: its entry names another folder,
// where an earlier install still is. Empty when it may.
std::string RefusedFolder(const MODULE11::InstallState& state);

// Why nothing may be installed into state.InstallDir: it holds a sealed record of a later
// format, which this setup could neither merge nor replace without losing it. Empty when it may.
std::string RefusedNewerRecord(const MODULE11::InstallState& state);

// Writes the record (merged with the product's earlier one when that is sealed and names this
// folder), counts the shared system files, copies the uninstaller `program` and writes the
// entry with the record's seal; each failure is a failed step in the report.
void Register(const MODULE11::InstallState& state, const std::string& program,
              const std::string& switches, bool createdInstallDir, MODULE11::Report& report);

// The product's registration for an install run by setup's own file `program` with these
// switches: refuses a folder when RefusedFolder or RefusedNewerRecord do.
class ProductRegistration : public MODULE11::Registration {
 public:
  ProductRegistration(std::string program, std::string switches)
      : program_(std::move(program)), switches_(std::move(switches)) {}
  std::string ProductKey(const MODULE11::InstallState& state) override {
    return ReadProductInfo(state.TitleLine).key;
  }
  bool Refuses(const MODULE11::InstallState& state, MODULE11::Outcome& refusal) override;
  void Register(const MODULE11::InstallState& state, bool createdInstallDir,
                MODULE11::Report& report) override;

 private:
  std::string program_, switches_;
};

}  // namespace uninstall
