/*
 * Turns the component's clip tables into one source per name, looping for music only, and plays
 * them by that name. Instance() runs Init when it first finds the manager, and Init fills bgmDic
 * and soundDic, which the later lookups read; a manager reached without Instance() would have both
 * empty. The two current pointers remember what was started last, so a later start or stop knows
 * which source to silence. Unknown names and requests made while muted are dropped quietly.
 */
#include "home/AudioManager.h"

#include "home/StartPanel.h"
#include "platform/App.h"

using namespace ostrel;

Ref<AudioManager> AudioManager::_instance;

AudioManager* AudioManager::Instance() {
  if (!_instance) {
    SceneObject* holder = SceneObject::Find("AudioManager");
    AudioManager* found = holder ? holder->GetComponent<AudioManager>() : nullptr;
    // Nothing is stored on a miss, so the next call searches again.
    if (!found) return nullptr;
    _instance = found;
    found->Init();
  }
  return _instance.get();
}

void AudioManager::Init() {
  for (const AudioInfo& info : bgmInfoList) Register(info, true, bgmDic);
  // Four tables share soundDic and Register keeps the first of equal names, so this order decides
  // which clip wins. Music has its own map and may reuse an effect's name.
  Register(normalFloorSounds, false, soundDic);
  for (const AudioInfo& info : perfectComboSounds) Register(info, false, soundDic);
  Register(floorCompleteSound, false, soundDic);
  for (const AudioInfo& info : mainSceneSounds) Register(info, false, soundDic);
  if (!perfectComboSounds.empty()) comboPitch_.Prepare(perfectComboSounds.back()._audioValue);
}

void AudioManager::Register(const AudioInfo& info, bool loop, SoundMap& dic) {
  if (info._audioName.empty()) return;  // an unset record: nothing can ask for it
  if (dic.count(info._audioName)) {
    Log::Warn("AudioManager: the name \"" + info._audioName + "\" is listed twice; the first clip is kept");
    return;
  }
  audioSource = &gameObject().AddComponent<AudioSource>(info._audioValue, loop);
  dic[info._audioName] = audioSource;
}

// Without a start panel the manager counts as not muted.
bool AudioManager::IsMuted() const {
  return _startPanel && !_startPanel->isSound;
}

AudioSource* AudioManager::FindSound(std::string_view soundName) const {
  auto it = soundDic.find(soundName);
  return it == soundDic.end() ? nullptr : it->second.get();
}

void AudioManager::PlayBGM(std::string_view soundName) {
  // A request made while muted is not remembered: music needs a new call once sound is back on.
  if (IsMuted()) return;
  auto it = bgmDic.find(soundName);
  if (it == bgmDic.end() || !it->second) return;  // the current music plays on
  AudioSource* next = it->second.get();
  if (currentBGMAudio && currentBGMAudio.get() != next) currentBGMAudio->Stop();
  currentBGMAudio = next;
  next->Play();
}

void AudioManager::StopBGM() {
  if (currentBGMAudio) currentBGMAudio->Stop();
}

void AudioManager::PlaySound(std::string_view soundName) {
  if (IsMuted()) return;
  AudioSource* next = FindSound(soundName);
  if (!next) return;
  if (currentSoundAudio) currentSoundAudio->Stop();
  currentSoundAudio = next;
  next->Play();
}

void AudioManager::PlaySound02(std::string_view soundName) {
  if (IsMuted()) return;
  AudioSource* next = FindSound(soundName);
  if (!next) return;
  // Only the newest source is remembered. After PlaySound(A), PlaySound02(B) and PlaySound(C), the
  // last call stops B while A plays out.
  currentSoundAudio = next;
  next->Play();
}

void AudioManager::StopSound() {
  if (currentSoundAudio) currentSoundAudio->Stop();
}

void AudioManager::PlayPerfectSound(int n) {
  if (IsMuted() || perfectComboSounds.empty()) return;
  PlaySound(PerfectSoundName(n));
}

// With five names, n = -1 gives index 0, 3 gives 3 and 9 gives 4. The static empty string is there
// because a reference is returned.
const std::string& AudioManager::PerfectSoundName(int n) const {
  static const std::string none;
  if (perfectComboSounds.empty()) return none;
  const int last = std::ssize(perfectComboSounds) - 1;
  return perfectComboSounds[n < 0 ? 0 : (n > last ? last : n)]._audioName;
}

// Swaps the clip without starting it; PlayPerfectSound(n) does that. With five chimes last is 4,
// so n = 6 takes step 2, while any n up to 4 clamps to step 0 and puts the untuned chime back.
void AudioManager::TuneComboSound(int n) {
  if (perfectComboSounds.empty()) return;
  const int last = static_cast<int>(perfectComboSounds.size()) - 1;
  AudioSource* top = FindSound(perfectComboSounds.back()._audioName);
  const auto& clip = comboPitch_.At(n - last);
  if (top && clip) top->SetClip(clip);
}

namespace {
// The registered name of a source, for the dump.
std::string NameOf(const Ref<AudioSource>& source, const SoundMap& dic) {
  if (!source) return {};
  for (const auto& [name, s] : dic)
    if (s == source) return name;
  return {};
}

void DescribeInfo(FieldWriter& w, const AudioInfo& info) {
  w.Field("_audioName", info._audioName);
  w.Field("_audioValue", info._audioValue ? info._audioValue->name() : std::string());
}
}  // namespace

void AudioManager::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, _startPanel);
  out.Field("currentBGMAudio", NameOf(currentBGMAudio, bgmDic));
  out.Field("currentSoundAudio", NameOf(currentSoundAudio, soundDic));
  out.Field("bgmPlaying", currentBGMAudio && currentBGMAudio->isPlaying());
  out.Field("soundPlaying", currentSoundAudio && currentSoundAudio->isPlaying());
  out.List("bgmInfoList", bgmInfoList, DescribeInfo);
  out.Record("normalFloorSounds", [&](FieldWriter& w) { DescribeInfo(w, normalFloorSounds); });
  out.List("perfectComboSounds", perfectComboSounds, DescribeInfo);
  out.Record("floorCompleteSound", [&](FieldWriter& w) { DescribeInfo(w, floorCompleteSound); });
  out.List("mainSceneSounds", mainSceneSounds, DescribeInfo);
}
