#pragma once
// System files other programs may share, counted under SharedDLLs as Windows installers do:
// each install that uses one adds one, each uninstall takes one away, and the file may go
// only when none is left.
#include <cstdint>
#include <string>

#include "install/report.h"
#include "install/state.h"
#include "uninstall/record.h"

namespace uninstall {

// Size and CRC-32 of a file, read in pieces; false when it cannot be read.
bool FileCheck(const std::string& path, std::uint64_t& size, std::uint32_t& crc);

// The listed system files in place after the copies, as the record keeps them: those setup
// copied, and those it found and kept. Returns the bytes setup copied.
std::uint64_t ListSystemFiles(const MODULE11::InstallState& state, const MODULE11::Report& report,
                              InstallRecord& record);

// Counts each of the record's system files that `counted` (the product's earlier record, or
// null) does not list yet, and marks those found present as shared when another install had
// counted them, else (present without a count) counts them as two: the one who put them
// there and this install.
void CountShared(InstallRecord& record, const InstallRecord* counted);

// One use fewer; the count that remains (0: the count is gone).
std::uint32_t Uncount(const std::string& path);

}  // namespace uninstall
