#pragma once
// The judge's verdict on a held folder as the file layer reports it, for both backends.
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/folder_rights.h"

namespace files {

// `parents`: the names of the folders judged above it, nearest first.
inline FolderCheck Judged(const rights::Judgement& j, const std::vector<std::string>& parents) {
  using Verdict = FolderCheck::Verdict;
  switch (j.verdict) {
    case rights::Verdict::Usable:
      return {Verdict::Usable, {}};
    case rights::Verdict::OwnerUntrusted:
      return {Verdict::OwnerUntrusted, {}};
    case rights::Verdict::OthersMayChange:
      return {Verdict::OthersMayChange, {}};
    case rights::Verdict::ParentChangeable:
      break;
  }
  return {Verdict::ParentChangeable, parents[j.parent]};
}

}  // namespace files
