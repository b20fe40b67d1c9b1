/*
 * Joins the app's version and the build's commit into one line.
 */
#include "app/BuildInfo.h"

#include "platform/App.h"

namespace ostrel {

std::string VersionLine() {
  return "ostrel " + App::Version() + " (commit " + BuildCommit() + ")";
}

}  // namespace ostrel
