#pragma once
// The game's listener of the card service ("org.tarnhold.recommend.inter.SqcardCloudInter"): the
// service calls it on its own thread when card data changed, and the refresh is handed to the
// promotion dispatcher for the main thread.
#include "platform/Java.h"

namespace GameCenter::Video {

class SqcardCloudInter {
 public:
  static constexpr std::string_view InterfaceName = "org.tarnhold.recommend.inter.SqcardCloudInter";
  // A Java proxy of the interface whose calls reach getSqinfoState.
  static ostrel::java::Object NewProxy();
  // Any thread.
  static void getSqinfoState(bool hasData);
};

}  // namespace GameCenter::Video
