/*
 * Holds a static analytics class handle and opens it through NexelAnalytics.
 */
#include "analytics/FlurryAnalysis.h"

#include "analytics/NexelAnalytics.h"

ostrel::java::Class FlurryAnalysis::FlurryAnalysisClz;

const ostrel::java::Class& FlurryAnalysis::Instance() {
  return NexelAnalytics::Open(FlurryAnalysisClz);
}
