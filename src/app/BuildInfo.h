#pragma once
// What this program was built from, for `--version` and the log file's start line.
#include <string>

namespace ostrel {

// The commit's short hash ("-dirty" when the tree had changes, "unknown" without git).
const char* BuildCommit();
// "ostrel 1.0.0 (commit 0123abcd4567)".
std::string VersionLine();

}  // namespace ostrel
