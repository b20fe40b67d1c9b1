#pragma once
// A wrapper named after the Flurry service: it can open the makers' analytics plug-in class; its
// recording operations are kept for callers and report nothing.
#include <string_view>

#include "platform/Java.h"

class FlurryAnalysis {
 public:
  // Opens the plug-in class on the first call and keeps it.
  static const ostrel::java::Class& Instance();

  static void Record(std::string_view) {}
  static void Record(std::string_view, bool) {}
  static void Record(std::string_view, std::string_view) {}
  static void Record(std::string_view, std::string_view, int) {}
  static void Record(std::string_view, int, int) {}
  static void Record(std::string_view, int) {}

  static ostrel::java::Class FlurryAnalysisClz;
};
