#pragma once
// Runs one of the general tools the media builder leans on (zip, unzip, osslsigncode) without
// a shell, so no file name is ever read as shell syntax.
#include <string>
#include <vector>

namespace media {

// Runs argv[0] (found on PATH) in folder cwd (empty: the current one), with input (a few
// bytes at most) on its stdin; output receives what it printed on stdout and stderr. Its exit
// status, or -1 when it could not be started.
int RunTool(const std::vector<std::string>& argv, const std::string& cwd, std::string& output,
            const std::string& input = {});

}  // namespace media
