// Settings over the real main scene: the sound switch across a restart, the personalised-ad row,
// the vibration row, the time spent in the panel, the privacy and user-agreement links and the
// erase-all-data confirmation.
#include <filesystem>
#include <regex>

#include "HomeWorld.h"
#include "analytics/QuillfinSDK.h"
#include "data/Global.h"
#include "engine/core/AppState.h"
#include "engine/core/World.h"
#include "home/HostedPage.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "platform/Settings.h"

namespace ostrel::test {
namespace {

constexpr const char* kPanel = "HomeDialogs/SettingPanel";
constexpr const char* kBody = "HomeDialogs/SettingPanel/Body";
constexpr const char* kConfirm = "HomeDialogs/EmptyDataPanel";

class SettingsTest : public HomeWorld {
 protected:
  void OpenSettings() {
    TapUI("Canvas/StartPanel/TopUI/SettingButton");
    Wait(0.5f);  // the dialog pops in
  }
  // An empty list or a missing object counts as a failure here, so a panel whose lists were never
  // filled cannot pass. NoneActive is the lenient counterpart: it skips missing objects and
  // accepts an empty list, which is why the tests mostly pair the two.
  bool AllActive(const StartPanel::Objects& objects) {
    for (const auto& o : objects)
      if (!o || !o->activeSelf()) return false;
    return !objects.empty();
  }
  bool NoneActive(const StartPanel::Objects& objects) {
    for (const auto& o : objects)
      if (o && o->activeSelf()) return false;
    return true;
  }
};

TEST_F(SettingsTest, SoundOffSurvivesARestartAndSwitchingOnStartsTheMusic) {
  ASSERT_TRUE(MusicPlaying("BGM01"));
  CloseGuide();
  OpenSettings();
  TapUI(std::string(kBody) + "/Sound");
  EXPECT_FALSE(home->isSound);
  EXPECT_FALSE(MusicPlaying("BGM01"));
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Settings::GetInt("IsSoundKey", -1), 0);
  EXPECT_TRUE(AllActive(home->sTurnOff));
  EXPECT_TRUE(NoneActive(home->sTurnOn));

  Restart();
  // Restart has pointed home at the new scene's panel, so these checks read what the launch
  // restored from the settings and not the state left by the tap.
  EXPECT_FALSE(home->isSound);
  EXPECT_TRUE(AllActive(home->sTurnOff));
  EXPECT_TRUE(NoneActive(home->sTurnOn));
  EXPECT_FALSE(MusicPlaying("BGM01"));

  OpenSettings();
  TapUI(std::string(kBody) + "/Sound");
  EXPECT_TRUE(home->isSound);
  EXPECT_TRUE(MusicPlaying("BGM01"));
  EXPECT_EQ(Settings::GetInt("IsSoundKey", -1), 1);
  EXPECT_TRUE(AllActive(home->sTurnOn));
}

TEST_F(SettingsTest, StoredSwitchesComeBackAndPersonalisedAdsAlwaysStartOnAndHidden) {
  // The values go in before the restart because the launch is what reads them. The stored 0 for
  // personalised ads is expected to have no effect: isPrAD still comes up true.
  Settings::SetInt("IsVibrateKey", 0);
  Settings::SetInt("IsPreADKey", 0);
  Settings::SetInt("IsSoundKey", 7);  // anything but 1 reads as off
  // The capture wraps the whole restart, since the consent call is traced during the launch.
  const std::string log = CaptureLog([&] { Restart(); }).text;
  EXPECT_FALSE(home->isVibrate);
  EXPECT_TRUE(AllActive(home->vTurnOff));
  EXPECT_FALSE(home->isSound);
  EXPECT_TRUE(home->isPrAD);
  EXPECT_TRUE(AllActive(home->pTurnOn));
  EXPECT_TRUE(NoneActive(home->pTurnOff));
  EXPECT_FALSE(home->prvAD01->activeSelf());
  EXPECT_FALSE(home->prvAD02->activeSelf());
  EXPECT_FALSE(home->gdprPanelObj->activeSelf());
  EXPECT_EQ(Settings::GetInt("IsAgreeGDPRKey", 0), 1);
  // The consent reaches the analytics library, and development builds trace the call.
  EXPECT_TRUE(QuillfinSDK::IsPersonalizedAdAgree());
  if (Log::IsDevelopmentBuild()) {
    // The search text leaves off the first letter, so it matches whether the name is logged with a
    // capital or a small one.
    EXPECT_NE(log.find("ersonalizedAdAgree"), std::string::npos) << log;
  }
}

TEST_F(SettingsTest, RowsBelowTheHiddenPersonalisedAdsRowCloseUp) {
  CloseGuide();
  OpenSettings();
  // Positions are read afresh at each call, and y grows upwards, so the upper row minus the lower
  // one gives a positive gap.
  auto y = [&](const char* name) {
    return FindObject(std::string(kBody) + "/" + name).GetComponent<RectTransform>()->anchoredPosition.y;
  };
  auto height = [&] { return FindObject(kBody).GetComponent<RectTransform>()->sizeDelta.y; };
  ASSERT_FALSE(home->prvAD01->activeSelf());
  // The hidden state is measured first and serves as the baseline; only differences from it are
  // checked, so the test does not depend on where the rows lie in absolute terms.
  const float hiddenGap = y("Sound") - y("PrivacyPolicy");
  const float hiddenHeight = height();
  const float buttons = y("PrivacyPolicy") - y("Quit");

  // Passing true brings the row into view: the gap and the body height below both grow by one row.
  home->SetPrADBtnHide(true);
  // One frame is enough for the new layout to be in place.
  Wait(1 / 60.0f);
  constexpr float kRowGap = 160;  // the spacing of the switch rows
  EXPECT_NEAR(y("Sound") - y("PrivacyPolicy"), hiddenGap + kRowGap, 1e-3);
  EXPECT_NEAR(height(), hiddenHeight + kRowGap, 1e-3);
  EXPECT_NEAR(y("PrivacyPolicy") - y("Quit"), buttons, 1e-3);  // the rows below keep their spacing

  // Going back must restore the first measurements exactly, so that repeated switching does not
  // let the rows drift.
  home->SetPrADBtnHide(false);
  Wait(1 / 60.0f);
  EXPECT_NEAR(y("Sound") - y("PrivacyPolicy"), hiddenGap, 1e-3);
  EXPECT_NEAR(height(), hiddenHeight, 1e-3);
}

TEST_F(SettingsTest, TheVibrationRowShowsOnlyWhereTheDeviceCanVibrate) {
  auto height = [&] { return FindObject(kBody).GetComponent<RectTransform>()->sizeDelta.y; };
  auto y = [&](const char* name) {
    return FindObject(std::string(kBody) + "/" + name).GetComponent<RectTransform>()->anchoredPosition.y;
  };
  // Indexed by the loop's bool: slot 0 holds the panel without the row, slot 1 the panel with it.
  float heights[2], soundToLinks[2];
  for (bool can : {false, true}) {
    // Set ahead of the restart so that the scene is built with the answer already in place. A null
    // function stands for a device that cannot vibrate.
    AppState::Get().canVibrate = can ? std::function<bool()>([] { return true; }) : nullptr;
    Restart();
    CloseGuide();
    OpenSettings();
    EXPECT_EQ(FindObject(std::string(kBody) + "/Vibration").activeSelf(), can);
    heights[can] = height();
    soundToLinks[can] = y("Sound") - y("PrivacyPolicy");
    if (can) {  // the row is there to use
      TapUI(std::string(kBody) + "/Vibration");
      // One tap turns the switch off, so with nothing stored vibration starts out on.
      EXPECT_FALSE(home->isVibrate);
      EXPECT_EQ(Settings::GetInt("IsVibrateKey", -1), 0);
    }
  }
  // AppState is reached through a global accessor, so the function is cleared again for the tests
  // that follow.
  AppState::Get().canVibrate = nullptr;
  // Both the body height and the distance from Sound to the links must grow by exactly one row,
  // 160 units; a row that only became visible without moving its neighbours would fail the second
  // check.
  EXPECT_NEAR(heights[1] - heights[0], 160, 1e-3);
  EXPECT_NEAR(soundToLinks[1] - soundToLinks[0], 160, 1e-3);
}

TEST_F(SettingsTest, ThePanelRecordsTheWholeSecondsItWasOpen) {
  CloseGuide();
  OpenSettings();
  EXPECT_TRUE(home->isClickButton);
  // OpenSettings has already waited 30 frames, this adds 442 and the closing tap 2, together 474
  // frames or 7.9 s. The time recorded must be 7, which shows that the fraction is cut off and not
  // rounded to 8.
  Wait(7.9f - 0.5f - 2 / 60.0f);  // the press and release of the close control end the 7.9 s
  const std::string log = CaptureLog([&] { TapUI(std::string(kBody) + "/Close"); }).text;
  EXPECT_FALSE(Active(kPanel));
  EXPECT_FALSE(home->isClickButton);
  EXPECT_EQ(home->setTimer.GetTime(), 7);
  // The word boundary keeps a value such as 70 or 78 from matching.
  EXPECT_TRUE(std::regex_search(log, std::regex("1016 Setting Exit( value:| )7\\b"))) << log;
}

// Both links of the panel open their page on the host stored for it; the other link's host
// never leaks into it.
TEST_F(SettingsTest, EachLinkOpensItsPageOnItsOwnStoredHost) {
  const struct {
    const char* link;
    const HostedPage& page;
    const HostedPage& other;
  } links[] = {
      {"PrivacyPolicy", pages::PrivacyPolicy, pages::UserAgreement},
      {"UserAgreement", pages::UserAgreement, pages::PrivacyPolicy},
  };
  // A host with a port is used as it stands. A value that carries a path or a query, or an empty
  // one, falls back to the built-in host, just as if nothing were stored.
  const struct {
    const char* stored;  // null: nothing stored
    const char* host;
  } cases[] = {
      {nullptr, "privacy.lumoro.com"},
      {"policies.example.org:8443", "policies.example.org:8443"},
      {"evil.example/steal?x=", "privacy.lumoro.com"},
      {"", "privacy.lumoro.com"},
  };
  CloseGuide();
  OpenSettings();
  for (const auto& l : links) {
    // The other link has a valid host of its own throughout, so a mix-up of the two keys would
    // show in the opened address.
    Settings::SetString(l.other.hostKey, "other.example.net");
    for (const auto& c : cases) {
      if (c.stored)
        Settings::SetString(l.page.hostKey, c.stored);
      else
        Settings::DeleteKey(l.page.hostKey);
      // Only the tap is muted; the panel stays open, so each case taps the same link again without
      // reopening it.
      Log::SetMuted(true);
      TapUI(std::string(kBody) + "/" + l.link);
      Log::SetMuted(false);
      const std::string page = std::string(l.page.path) + "?" + std::string(l.page.query);
      EXPECT_EQ(App::LastOpenedURL(), "https://" + std::string(c.host) + page)
          << l.link << " " << (c.stored ? c.stored : "(none)");
    }
    Settings::DeleteKey(l.other.hostKey);
  }
}

TEST_F(SettingsTest, EraseAllDataConfirmedLeavesNothingAndStartsOverAtTheFirstLaunch) {
  CloseGuide();
  // These two keys are written here so that the erase has something to remove; GameCount comes
  // from the launch itself.
  Settings::SetInt("FirstGo", 1);
  Settings::SetInt("IsSoundKey", 0);
  OpenSettings();
  TapUI(std::string(kBody) + "/EmptyAllData");
  ASSERT_TRUE(Active(kConfirm));
  EXPECT_TRUE(Active(kPanel));
  Wait(0.5f);

  // Seen from the confirm control itself, after the erase ran and before the scene restarts.
  bool erased = false;
  std::vector<std::string> filesLeft;
  // The check has to happen inside the tap: the restarted scene counts a launch again, so
  // GameCount would be back by the time the later lines run. The lambda writes to locals by
  // reference, which is fine as the control is pressed only within this test.
  FindObject(std::string(kConfirm) + "/Body/Erase").GetComponent<Button>()->AddListener([&] {
    erased = !Settings::HasKey("GameCount") && !Settings::HasKey("FirstGo") &&
             !Settings::HasKey("IsSoundKey") && !Settings::HasKey("IsAgreeGDPRKey");
    for (const auto& e : std::filesystem::directory_iterator(Files::DataDir()))
      if (e.path().extension() == ".txt") filesLeft.push_back(e.path().filename().string());
  });
  TapUI(std::string(kConfirm) + "/Body/Erase");
  EXPECT_TRUE(erased);
  // The message is evaluated only when the check fails, that is when the list has an entry, so
  // front() is never called on an empty vector.
  EXPECT_TRUE(filesLeft.empty()) << filesLeft.front();

  Step();
  // The game restarted the scene by itself, without Launch, so home still points at the old panel
  // and must be looked up again.
  home = SceneObject::FindObjectOfType<StartPanel>();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(Global::Instance().GameCount, 1);
  EXPECT_TRUE(Active("Canvas/HomeMarks/Finger"));
  EXPECT_TRUE(Active("HomeDialogs/HomeDialogTip"));
  EXPECT_TRUE(home->isSound);
  EXPECT_FALSE(Active(kPanel));
}

TEST_F(SettingsTest, EraseAllDataCancelledDeletesNothing) {
  CloseGuide();
  Settings::SetInt("FirstGo", 1);
  OpenSettings();
  TapUI(std::string(kBody) + "/EmptyAllData");
  Wait(0.5f);
  TapUI(std::string(kConfirm) + "/Body/Cancel");
  EXPECT_FALSE(Active(kConfirm));
  EXPECT_TRUE(Active(kPanel));
  EXPECT_EQ(Settings::GetInt("FirstGo", 0), 1);
  EXPECT_EQ(Settings::GetInt("GameCount", 0), 1);
  // The same kind of file the erase test expects to be gone, which shows that a first launch does
  // write one.
  EXPECT_TRUE(std::filesystem::exists(Files::DataPath("MissionFinishCfg.txt")));
}

// The stamp changes with every release, so the dump leaves it out: dumps of the same play
// compare across versions.
TEST_F(SettingsTest, TheVersionShowsInTheCornerOfThePanelButNotInTheDump) {
  SceneObject& stamp = FindObject(std::string(kBody) + "/Version");
  EXPECT_EQ(stamp.GetComponent<Text>()->text(), App::Version());
  RectTransform* r = stamp.GetComponent<RectTransform>();
  // Both anchors at (1, 0) pin the stamp to the bottom right corner of the panel body, whatever
  // its size.
  EXPECT_EQ(r->anchorMin, glm::vec2(1, 0));
  EXPECT_EQ(r->anchorMax, glm::vec2(1, 0));

  // Guards the loop against passing on an empty dump: the panel body itself has to be listed.
  bool panelDumped = false;
  const Json dump = World::Get().Dump();
  for (const Json& o : dump["objects"].elements()) {
    EXPECT_EQ(o["path"].AsString().find("/Version"), std::string::npos) << o["path"].AsString();
    panelDumped = panelDumped || o["path"].AsString() == kBody;
  }
  EXPECT_TRUE(panelDumped);
}

}  // namespace
}  // namespace ostrel::test
