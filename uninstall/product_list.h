#pragma once
// The product's files and folders, read from the archive's own table of contents.
#include <string>

#include "uninstall/record.h"

namespace uninstall {

// The archive's files and folders as it lays them out (nothing when it is not a ZIP that can
// be listed).
void ListProduct(const std::string& archive, InstallRecord& record);

}  // namespace uninstall
