// Music and effects by name on the null audio backend: cutting off, overlapping, the combo
// ladder and the sound switch.
#include <cmath>

#include "content/AudioPart.h"
#include "home/AudioManager.h"
#include "home/StartPanel.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

// Fills a mono clip with a sine at 22050 samples a second. A step of 0.07 radians per sample gives
// about 246 Hz, and the peak of 6000 stays well inside the int16_t range. The clip's length
// follows from the sample count: 2 seconds make 44100 samples.
std::shared_ptr<AudioClip> Tone(const std::string& name, double seconds) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * 22050));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(6000 * std::sin(i * 0.07));
  return AudioClip::FromSamples(name, 22050, 1, s);
}

// The default of two seconds outlasts the steps the tests take between calls, so an effect found
// silent was stopped and did not simply run out.
AudioInfo Info(const std::string& name, double seconds = 2) {
  return {name, Tone(name, seconds)};
}

class AudioManagerTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    ASSERT_EQ(Audio::Init(), Audio::Backend::Null);
    LoadScene([this] { Build(); });
  }

  // Runs as the scene builder, and again on a reload, so panel is reassigned to the current
  // scene's object each time. The lists are filled only after AddComponent returns, yet the tests
  // expect their entries in the manager's dictionaries.
  void Build() {
    panel = &SceneObject::Create("StartPanel").AddComponent<StartPanel>();
    AudioManager& m = SceneObject::Create("AudioManager").AddComponent<AudioManager>();
    m._startPanel = panel;
    m.bgmInfoList = {Info("BGM01", 10), Info("BGM02", 10)};
    m.normalFloorSounds = Info("25");
    // The order matters: index 0 holds perfect_1 and index 4 holds perfect_5, which the combo
    // tests count on.
    for (int k = 1; k <= 5; ++k) m.perfectComboSounds.push_back(Info("perfect_" + std::to_string(k)));
    m.floorCompleteSound = Info("fx_tower_complete");
    m.mainSceneSounds = {Info("click"), Info("level_up")};
  }

  AudioManager& Manager() { return *AudioManager::Instance(); }
  // Searches the music first, then the effects. An unregistered name fails the test instead of
  // just returning false, so a misspelt name cannot satisfy an EXPECT_FALSE.
  bool Playing(const std::string& name) {
    for (auto* dic : {&Manager().bgmDic, &Manager().soundDic}) {
      auto it = dic->find(name);
      if (it != dic->end()) return it->second->isPlaying();
    }
    ADD_FAILURE() << name << " is not registered";
    return false;
  }
  double TimeOf(const std::string& name) { return Manager().soundDic.at(name)->time(); }

  StartPanel* panel = nullptr;
};

TEST_F(AudioManagerTest, RegistersEveryClipOnceOnItsOwnSource) {
  AudioManager* first = AudioManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AudioManager::Instance(), first);
  auto sources = first->gameObject().GetComponentsInChildren<AudioSource>();
  // Two pieces of music, one floor sound, five combo chimes, one completion sound and two scene
  // sounds: 11 clips, each with its own source.
  EXPECT_EQ(sources.size(), 2u + 1u + 5u + 1u + 2u);
  EXPECT_TRUE(first->bgmDic.at("BGM01")->loop());
  EXPECT_FALSE(first->soundDic.at("25")->loop());
  EXPECT_EQ(first->soundDic.at("perfect_3")->clip()->name(), "perfect_3");
}

TEST_F(AudioManagerTest, ASceneReloadRegistersTheNewManager) {
  // Gives the old manager a current effect, so that an empty one after the reload shows the state
  // was not carried over.
  AudioManager::Instance()->PlaySound("click");
  LoadScene([this] { Build(); }, "Again");
  AudioManager* second = AudioManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->currentSoundAudio) << "the old scene's manager is still held";
  // Effects only: 1 + 5 + 1 + 2. The two pieces of music are kept in bgmDic.
  EXPECT_EQ(second->soundDic.size(), 9u);
  EXPECT_TRUE(second->soundDic.at("click"));
}

TEST_F(AudioManagerTest, AnEffectCutsOffThePreviousOneUnlessPlayedAlongside) {
  Manager().PlaySound("level_up");
  Step(6);
  Manager().PlaySound("click");
  EXPECT_FALSE(Playing("level_up"));
  EXPECT_TRUE(Playing("click"));

  Manager().PlaySound("level_up");
  Manager().PlaySound02("click");
  EXPECT_TRUE(Playing("level_up"));
  EXPECT_TRUE(Playing("click"));
  // The overlapping effect is now the current one: a stop ends it, not the first.
  Manager().StopSound();
  EXPECT_FALSE(Playing("click"));
  EXPECT_TRUE(Playing("level_up"));
}

TEST_F(AudioManagerTest, TheSameEffectTwiceStartsAgainFromTheBeginning) {
  Manager().PlaySound("click");
  Step(30);
  // 30 frames at 60 a second make 0.5 s; the tolerance is slightly more than one frame.
  EXPECT_NEAR(TimeOf("click"), 0.5, 0.02);
  Manager().PlaySound("click");
  EXPECT_TRUE(Playing("click"));
  EXPECT_NEAR(TimeOf("click"), 0.0, 1e-6);
}

TEST_F(AudioManagerTest, MusicSwitchesOnePieceAtATime) {
  Manager().PlayBGM("BGM02");
  Step(30);
  Manager().PlayBGM("BGM01");
  EXPECT_FALSE(Playing("BGM02"));
  EXPECT_TRUE(Playing("BGM01"));
  EXPECT_NEAR(Manager().bgmDic.at("BGM01")->time(), 0.0, 1e-6);

  Manager().PlayBGM("no such music");
  EXPECT_TRUE(Playing("BGM01"));
  Manager().PlaySound("no such effect");  // ignored, nothing cut off
  Manager().StopBGM();
  EXPECT_FALSE(Playing("BGM01"));
}

TEST_F(AudioManagerTest, PerfectLandingsClimbTheListAndRepeatItsLast) {
  const struct {
    int combo;
    const char* expected;
  } cases[] = {{0, "perfect_1"}, {2, "perfect_3"}, {4, "perfect_5"}, {5, "perfect_5"}, {9, "perfect_5"}};
  for (const auto& c : cases) {
    // Silences the chime of the previous case, so that the check of all five names below sees only
    // this one.
    Manager().StopSound();
    Manager().PlayPerfectSound(c.combo);
    for (int k = 1; k <= 5; ++k) {
      const std::string name = "perfect_" + std::to_string(k);
      EXPECT_EQ(Playing(name), name == c.expected) << "combo " << c.combo << ", " << name;
    }
  }
  Manager().StopSound();
  // Clears only the list. The source for perfect_4, which combo 3 would pick, stays registered, so
  // Playing can still look it up.
  Manager().perfectComboSounds.clear();
  Manager().PlayPerfectSound(3);
  EXPECT_FALSE(Playing("perfect_4"));
}

TEST_F(AudioManagerTest, AComboPastTheListRaisesTheTopChimeStepByStep) {
  AudioSource& top = *Manager().soundDic.at("perfect_5");
  // Kept for the identity check at the end; the name cannot tell the clips apart, because tuned
  // copies keep it.
  const auto base = top.clip();
  // One more than the real length, so the first pass meets the strict comparison even if combo 4
  // leaves the clip as it is.
  int64_t before = base->frames() + 1;
  for (int combo : {4, 5, 6, 7, 12, 40}) {
    SCOPED_TRACE(combo);
    Manager().TuneComboSound(combo);
    Manager().PlayPerfectSound(combo);
    EXPECT_TRUE(Playing("perfect_5"));
    EXPECT_EQ(top.clip()->name(), "perfect_5");
    const int64_t frames = top.clip()->frames();
    if (combo <= 12) {
      EXPECT_LT(frames, before);  // each step a higher, shorter copy
    }
    // The previous pass was combo 12, so equal lengths mean the top was already reached by then.
    if (combo == 40) {
      EXPECT_EQ(frames, before);  // the ladder tops out
    }
    before = frames;
  }
  Manager().TuneComboSound(2);  // a new combo starts from the chime itself
  EXPECT_EQ(top.clip(), base);
}

TEST_F(AudioManagerTest, WithSoundSwitchedOffNothingStartsButStopsStillWork) {
  Manager().PlayBGM("BGM01");
  Manager().PlaySound("level_up");
  panel->isSound = false;
  Manager().PlayBGM("BGM02");
  Manager().PlaySound("click");
  Manager().PlaySound02("25");
  // Combo 1 would pick perfect_2, checked below.
  Manager().PlayPerfectSound(1);
  EXPECT_FALSE(Playing("BGM02"));
  EXPECT_FALSE(Playing("click"));
  EXPECT_FALSE(Playing("25"));
  EXPECT_FALSE(Playing("perfect_2"));
  // The refused PlaySound must not cut off the current effect either, so the switch has to be
  // tested before the old sound is stopped.
  EXPECT_TRUE(Playing("level_up"));  // an effect already playing runs on
  Manager().StopBGM();
  EXPECT_FALSE(Playing("BGM01"));

  panel->isSound = true;
  Manager().PlayBGM("BGM01");
  EXPECT_TRUE(Playing("BGM01"));
  // A piece asked for while the sound was off is dropped, not kept for later.
  EXPECT_FALSE(Playing("BGM02"));
}

TEST_F(AudioManagerTest, WithoutAStartPanelNothingIsMuted) {
  Manager()._startPanel = nullptr;
  Manager().PlaySound("click");
  EXPECT_TRUE(Playing("click"));
}

TEST_F(AudioManagerTest, DuplicateNamesKeepTheFirstClip) {
  LoadScene(
      [] {
        AudioManager& m = SceneObject::Create("AudioManager").AddComponent<AudioManager>();
        // The same name with different lengths, so the length of the registered clip shows which
        // entry won.
        m.mainSceneSounds = {Info("click", 1), Info("click", 3)};
      },
      "Twice");
  Log::SetMuted(true);
  AudioManager* m = AudioManager::Instance();
  // Restored before the assertion, which returns from the test on failure and would leave the log
  // muted for later tests.
  Log::SetMuted(false);
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m->soundDic.at("click")->clip()->length(), 1.0, 0.01);
}

}  // namespace

namespace {

class AudioPartTest : public WorldFixture {};

TEST_F(AudioPartTest, TheMainSceneManagerHasEveryGeneratedSoundUnderItsName) {
  LoadScene([] {
    MainSceneContext ctx;
    BuildAudioPart(ctx);
    // The links run after the part is built, while ctx, a local of this builder, still exists.
    for (auto& link : ctx.links) link(ctx);
  });
  AudioManager* m = AudioManager::Instance();
  ASSERT_NE(m, nullptr);
  for (const char* name : {"BGM01", "BGM02"}) {
    // Asserted before at(), which would throw on a missing key without naming the sound.
    ASSERT_TRUE(m->bgmDic.count(name)) << name;
    EXPECT_TRUE(m->bgmDic.at(name)->clip()) << name << " has no clip";
  }
  for (const char* name : {"25", "perfect_1", "perfect_5", "fx_tower_complete", "click", "city_view_zoom",
                           "level_up", "fx_tower_placement", "tower_discarded"}) {
    ASSERT_TRUE(m->soundDic.count(name)) << name;
    EXPECT_TRUE(m->soundDic.at(name)->clip()) << name << " has no clip";
  }
  // The loop above looks up just the first and last chime by name; the count covers those between.
  EXPECT_EQ(m->perfectComboSounds.size(), 5u);
  EXPECT_EQ(m->floorCompleteSound._audioName, "fx_tower_complete");
  // No home screen in this scene: nothing is muted.
  EXPECT_FALSE(m->_startPanel);
  m->PlaySound("fx_tower_complete");
  EXPECT_TRUE(m->soundDic.at("fx_tower_complete")->isPlaying());
}

}  // namespace
}  // namespace ostrel::test
