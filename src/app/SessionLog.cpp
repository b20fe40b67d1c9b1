/*
 * Builds the line that opens a session in the log and hands it to Log::OpenFile with the size cap
 * and the number of logs kept.
 */
#include "app/SessionLog.h"

#include <ctime>

#include "app/BuildInfo.h"
#include "platform/App.h"

namespace ostrel {

std::string SessionStartLine(const std::string& dataDir) {
  const std::time_t now = std::time(nullptr);
  char when[40] = "";
  std::tm local{};
  // The time stays empty when it cannot be converted.
  if (localtime_r(&now, &local)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S %z", &local);
  return "---- " + VersionLine() + " started " + when + ", data folder " + dataDir;
}

bool StartSessionLog(const std::string& dataDir) {
  return Log::OpenFile(dataDir + "/ostrel.log", SessionStartLine(dataDir), kSessionLogCapBytes,
                       kSessionLogsKept);
}

}  // namespace ostrel
