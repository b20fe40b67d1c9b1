#pragma once
// Runs the built `ostrel` binary as a player or CI would, capturing its exit code and output.
#include <string>
#include <vector>

namespace ostrel::test {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

ProgramRun RunOstrel(const std::vector<std::string>& args, const std::string& env = "");

}  // namespace ostrel::test
