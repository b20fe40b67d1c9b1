#pragma once
// The makers' analytics plug-in class on the Java side, which both service wrappers open.
#include <string_view>

#include "platform/Java.h"

struct NexelAnalytics {
  static constexpr std::string_view ClassName = "nexel.quillfin.com.nexel.NexelAnalytics";
  // Opens the class into `handle` unless it already holds it; an absent class is looked up again
  // next time, since the Java runtime may not have started yet.
  static const ostrel::java::Class& Open(ostrel::java::Class& handle) {
    if (!handle) handle = ostrel::java::Class::Find(ClassName);
    return handle;
  }
};
