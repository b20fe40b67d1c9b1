/*
 * Creates the audio object with its clips filled in, then queues a link that gives it the home
 * screen's panel when the links run.
 */
#include "content/AudioPart.h"

#include "content/SceneLookup.h"
#include "home/AudioManager.h"
#include "home/StartPanel.h"

namespace ostrel {
namespace {

AudioInfo Clip(const std::string& name) {
  return {name, AudioClip::LoadResource("Sounds/" + name)};
}

}  // namespace

void BuildAudioPart(MainSceneContext& ctx) {
  AudioManager& audio = SceneObject::Create("AudioManager").AddComponent<AudioManager>();
  audio.bgmInfoList = {Clip("BGM01"), Clip("BGM02")};
  audio.normalFloorSounds = Clip("25");
  // Counting starts at 1, so index 0 holds perfect_1 and index 4 holds perfect_5.
  for (int k = 1; k <= 5; ++k) audio.perfectComboSounds.push_back(Clip("perfect_" + std::to_string(k)));
  audio.floorCompleteSound = Clip("fx_tower_complete");
  audio.mainSceneSounds = {Clip("click"), Clip("city_view_zoom"), Clip("level_up"),
                           Clip("fx_tower_placement"), Clip("tower_discarded")};

  Ref<AudioManager> ref(&audio);
  ctx.links.push_back([ref](MainSceneContext& c) {
    if (!ref) return;
    // The panel shared through the context wins; the scene is searched only when that is null.
    StartPanel* panel = c.shared.startPanel;
    if (!panel) panel = FindInScene<StartPanel>();
    // Without the home screen nothing is ever muted.
    ref->_startPanel = panel;
  });
}

}  // namespace ostrel
