#pragma once
// The log file of a session: "ostrel.log" in the data folder, opened once the folder is known.
#include <cstddef>
#include <string>

namespace ostrel {

constexpr size_t kSessionLogCapBytes = 256 * 1024;
constexpr int kSessionLogsKept = 3;

// The file's first line for this session: version, commit, local time and the data folder.
std::string SessionStartLine(const std::string& dataDir);
// Opens DATA_DIR/ostrel.log; false (and no log file this session) when it cannot be written.
bool StartSessionLog(const std::string& dataDir);

}  // namespace ostrel
