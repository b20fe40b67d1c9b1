#pragma once
// Engine-internal: loads the GL driver library on a thread of its own while the program starts.
// Loading it (tens of megabytes of code with its compiler, relocated symbol by symbol) is a good
// part of opening a window; the window's own load then finds it already in memory. Desktop only.
#ifndef __EMSCRIPTEN__
#include <thread>

namespace ostrel::desktop {

class DriverPreload {
 public:
  // Starts the load; a system without the library simply loads nothing.
  void Start();
  // Waits for the load and drops its hold on the library (the window keeps its own).
  void Finish();
  ~DriverPreload() { Finish(); }

 private:
  std::thread thread_;
  void* handles_[2] = {};
};

}  // namespace ostrel::desktop
#endif
