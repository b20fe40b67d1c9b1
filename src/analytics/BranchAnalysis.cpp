/*
 * Gives access to an analytics class handle, held in a static and opened through NexelAnalytics.
 */
#include "analytics/BranchAnalysis.h"

#include "analytics/NexelAnalytics.h"

ostrel::java::Class BranchAnalysis::BranchAnalysisClz;

const ostrel::java::Class& BranchAnalysis::Instance() {
  return NexelAnalytics::Open(BranchAnalysisClz);
}
