#pragma once
// The game's advertisement placements. Until the ad bridge is in, no rewarded video is ever
// ready, so the game-over screen goes straight to the result screen.
#include "platform/Scene.h"

class ADManager : public ostrel::Component {
 public:
  // The placement component of the loaded scene, found on first use.
  static ADManager* Instance();

  // Asks for a rewarded video if none is ready.
  void PreloadAD();
  // True if a rewarded video can be shown now.
  bool IsRewardCached() const;

  void OnCreate() override;
  std::string_view TypeName() const override { return "ADManager"; }

 private:
  static ostrel::Ref<ADManager> _instance;
};
