#pragma once
// What may be believed of an install record found in the installation folder, which a
// standard user can rewrite: its SHA-256 must be the seal in the product's entry in the list
// of installed programs (which only administrators can change), the entry and the record must
// name the folder the record lies in, and every line must name something setup places, where
// setup places it.
#include <string>
#include <string_view>

#include "uninstall/record.h"

namespace uninstall {

inline constexpr const char* kSealValue = "InstallRecordSha256";
inline constexpr const char* kLocationValue = "InstallLocation";

// The same folder, in any case, with or without its trailing backslash; never when either is
// empty.
bool FoldersMatch(std::string_view a, std::string_view b);

// A name of an entry under ...\Uninstall: not empty, no backslash, no control character.
bool IsEntryKey(std::string_view key);

// A path below the installation folder: plain names between backslashes, nothing else.
bool IsProductPath(std::string_view path);

// Why the record, read as `text` from `folder` (the installation folder, ending with '\'), may
// not be acted on; empty when it may.
std::string Distrust(const InstallRecord& record, std::string_view text, const std::string& folder);

// Whether `text`, read from `folder`, is a record of a later format that setup sealed for that
// folder: one this program must neither act on nor replace. A record no entry seals is no
// more than damaged.
bool SealedNewerRecord(std::string_view text, const std::string& folder);

}  // namespace uninstall
