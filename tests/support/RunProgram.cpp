/*
 * Builds one shell command from quoted parts, reads its output to the end, then collects the exit
 * status.
 */
#include "support/RunProgram.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace ostrel::test {
namespace {
// Nothing can be escaped inside single quotes, so a quote closes the string, adds \' and reopens
// it: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
}  // namespace

ProgramRun RunOstrel(const std::vector<std::string>& args, const std::string& env) {
  // `env` stays unquoted so that the shell reads NAME=value as an assignment.
  std::string cmd = env + (env.empty() ? "" : " ") + Quote(OSTREL_BINARY);
  for (const auto& a : args) cmd += " " + Quote(a);
  cmd += " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.output.append(buf.data(), n);
  int status = pclose(pipe);
  // An end by signal gives -1, as does a failed popen.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace ostrel::test
