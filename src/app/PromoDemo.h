#pragma once
// `--promo-demo`: a loopback server inside the program that plays the promotion services (the
// recommendation list, a splash picture, a button picture and a video), with a matching
// "promotion.json" in the data folder. The first start downloads the pictures; the second one
// shows the splash.
#include <memory>

namespace ostrel {

class LoopbackServer;

class PromoDemo {
 public:
  PromoDemo();
  ~PromoDemo();
  // After Files and Settings, before the Java runtime starts (it reads the install record and
  // the promotion host then). False when the server cannot start.
  bool Start();

 private:
  std::unique_ptr<LoopbackServer> server_;
};

}  // namespace ostrel
