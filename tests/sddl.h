#pragma once
// Descriptors for tests written as SDDL, the text Windows itself prints them as; only what
// folders use: owner, DACL with allow and deny entries, the usual account and right aliases.
#include <string>

#include "platform/folder_rights.h"

namespace testing_support {

// Throws std::invalid_argument on text it does not know, so a typo cannot pass as data.
rights::Descriptor ParseSddl(const std::string& sddl);

}  // namespace testing_support
