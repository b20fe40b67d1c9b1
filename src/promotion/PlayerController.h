#pragma once
// The home screen's video card: plays the next promotional video (a downloaded one while any is
// ready, else a built-in one), cycles the card's frame designs and opens the game on a tap.
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/Video.h"
#include "promotion/Singleton.h"

namespace GameCenter::Video {

class PlayerController : public ::GameCenter::Util::Singleton<PlayerController> {
 public:
  ostrel::Ref<ostrel::SceneObject> VideoContent;
  // Frame designs; each has a child "Title" with a text and an animator below it.
  std::vector<ostrel::Ref<ostrel::SceneObject>> UiFrames;
  int PlayCountToChangeUi = 2;

  void OnCreate() override;
  std::string_view TypeName() const override { return "PlayerController"; }
  void Describe(ostrel::FieldWriter& out) const override;

  // Starts the next video when its turn has come.
  void Play();
  void StopPlay();
  void OnClick();

  // The counters live for the app's run; a fresh start begins them again.
  static void ResetCounters();

 private:
  void ChangeUi();
  ostrel::Routine PlayOnceHashed(std::string file);

  ostrel::Ref<ostrel::VideoPlayer> _player;
  static int _playCount;
  static int _currentCacheVideoIndex;
  static int _currentLocalVideoIndex;
  static int _leftCountToChangeUi;
  static int _currentUiIndex;
  ostrel::Ref<ostrel::SceneObject> _currentUi;
  ostrel::Ref<ostrel::Animator> _animator;
  std::string _link, _title, packageName;
  std::string _videoClickedClickName, _playVideoClickName;
  ostrel::Ref<ostrel::Button> _videoFrameButton;
  static int _leftIntervalTimes;
};

}  // namespace GameCenter::Video
