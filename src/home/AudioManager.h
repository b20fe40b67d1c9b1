#pragma once
// Music and sound effects by name. Every clip gets its own source on the manager's object; music
// loops and one piece plays at a time, an effect normally cuts off the one before. The home
// screen's sound switch silences both.
#include <map>
#include <string>
#include <vector>

#include "home/AudioInfo.h"
#include "home/ComboPitch.h"
#include "home/StartPanel.h"
#include "platform/Audio.h"
#include "platform/Scene.h"

class StartPanel;

// Looked up by a name's view, so playing a named sound builds no string.
using SoundMap = std::map<std::string, ostrel::Ref<ostrel::AudioSource>, std::less<>>;

class AudioManager : public ostrel::Component {
 public:
  // Looks the manager up on the object "AudioManager" and registers its clips on first use
  // (again after a scene reload); null when the scene has none.
  static AudioManager* Instance();

  void PlayBGM(std::string_view soundName);
  void StopBGM();
  // Cuts off the effect started before.
  void PlaySound(std::string_view soundName);
  // Lets the effect started before play on.
  void PlaySound02(std::string_view soundName);
  void StopSound();
  // The perfect-landing effect for combo count n; past the end of the list the last one repeats.
  void PlayPerfectSound(int n);
  // The name PlayPerfectSound(n) plays; empty when there is none.
  const std::string& PerfectSoundName(int n) const;
  // Tunes the top chime for combo count n: past the end of the list it climbs one step per combo.
  void TuneComboSound(int n);

  std::string_view TypeName() const override { return "AudioManager"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<StartPanel> _startPanel;
  ostrel::Ref<ostrel::AudioSource> audioSource;
  ostrel::Ref<ostrel::AudioSource> currentBGMAudio;
  ostrel::Ref<ostrel::AudioSource> currentSoundAudio;
  SoundMap bgmDic;
  SoundMap soundDic;
  std::vector<AudioInfo> bgmInfoList;
  AudioInfo normalFloorSounds;
  std::vector<AudioInfo> perfectComboSounds;
  AudioInfo floorCompleteSound;
  std::vector<AudioInfo> mainSceneSounds;

 private:
  void Init();
  void Register(const AudioInfo& info, bool loop, SoundMap& dic);
  bool IsMuted() const;
  ostrel::AudioSource* FindSound(std::string_view soundName) const;

  ComboPitch comboPitch_;

  static ostrel::Ref<AudioManager> _instance;
};
