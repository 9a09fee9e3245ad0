#pragma once
// What the benchmarks need from the platform they run on.
#include <string>
#include <vector>

namespace bench {

// Seconds on a monotonic clock.
double Now();

// A scratch folder holding "media" (made the current directory) and "sys", an empty system
// folder; returns the Windows path of "sys" with a trailing backslash.
std::string PrepareScratch(const std::string& hostDir);
void EmptyFolder(const std::string& hostDir);

// Writes every file in the folders out to the disk, so that the next contestant does not
// pay for the data an earlier one left in the cache.
void Settle(const std::vector<std::string>& hostDirs);

// The platform's plain copy of the same files, as its users would do it: one `cp` of them all
// on POSIX, a CopyFileW loop on Windows. Durable: the copies are also flushed to the disk
// before it returns. On Windows each target is opened again after its CopyFileW and flushed
// (FlushFileBuffers), one flush per file as our copies do. On POSIX `sync -d` names every copy,
// one fdatasync per file as ours; without eachFile `sync -f` flushes the target's whole file
// system once after the last copy instead (one flush for all the files and whatever else is
// waiting there).
double PeerCopySeconds(const std::vector<std::string>& names, const std::string& hostSysDir,
                       bool replace, bool durable, bool eachFile = true);

// Peak resident memory of this process so far, in KiB.
long PeakKiB();

}  // namespace bench
