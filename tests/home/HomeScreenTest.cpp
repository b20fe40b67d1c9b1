// The home screen over the real main scene: launch counting and the first-launch hint, taps on
// the districts and the hint pill, the flights in and out and the input gate around them.
#include <cmath>
#include <stdexcept>

#include "HomeWorld.h"
#include "city/AreaManager.h"
#include "city/DialogTip.h"
#include "data/Global.h"
#include "home/HomeHint.h"
#include "platform/Input.h"
#include "platform/Settings.h"
#include "promotion/GameCenterManager.h"

using GameCenter::GameCenter::GameCenterManager;

namespace ostrel::test {
namespace {

constexpr const char* kGuide = "HomeDialogs/HomeDialogTip";
constexpr const char* kFinger = "Canvas/HomeMarks/Finger";
constexpr const char* kStreetPanel = "Canvas/BuildScreen";

class HomeScreenTest : public HomeWorld {
 protected:
  // Press and release get a frame each, so a second call counts as a new press and not as a key
  // still held.
  void PressEscape() {
    InputFeed::KeyDown("escape");
    Step();
    InputFeed::KeyUp("escape");
    Step();
  }
};

TEST_F(HomeScreenTest, FirstLaunchCountsOneAndShowsTheHintOnlyThen) {
  EXPECT_EQ(Global::Instance().GameCount, 1);
  // The default of -1 tells a count that was never stored from a real one. The stored value has to
  // match the one in memory, since the next launch counts on from it.
  EXPECT_EQ(Settings::GetInt("GameCount", -1), 1);
  EXPECT_TRUE(Active(kFinger));
  ASSERT_TRUE(Active(kGuide));
  EXPECT_EQ(home->mDialogTip->content->text(), Global::Instance().dialogList.at(0));

  Restart();
  EXPECT_EQ(Global::Instance().GameCount, 2);
  EXPECT_EQ(Settings::GetInt("GameCount", -1), 2);
  EXPECT_FALSE(Active(kFinger));
  EXPECT_FALSE(Active(kGuide));
}

TEST_F(HomeScreenTest, TheMissionCardDrawsBelowTheBuildScreenAndItsGuide) {
  // The canvas draws its children in order: the guide's backdrop must dim the card too.
  const Transform& card = FindObject("Canvas/CanvasMission").transform();
  const Transform& street = FindObject(kStreetPanel).transform();
  // Sibling indices can be compared only under the same parent, so this must hold before the order
  // below means anything.
  ASSERT_EQ(card.parent(), street.parent());
  EXPECT_LT(card.GetSiblingIndex(), street.GetSiblingIndex());
  // The guide is a child of the build screen, so a card drawn before that panel is also drawn
  // before the guide.
  EXPECT_NE(FindObject(std::string(kStreetPanel) + "/DialogTip").GetComponent<DialogTip>(), nullptr);
}

// The same tap is made twice. The second one, with the guide closed, shows that the tap does hit
// the district, so the first was held back by the guide and did not simply miss.
TEST_F(HomeScreenTest, TheOpenGuideKeepsTapsOffTheIsland) {
  TapDistrict(1);
  Wait(2);
  EXPECT_FALSE(home->isClickButton);
  EXPECT_FALSE(Active(kStreetPanel));
  CloseGuide();
  TapDistrict(1);
  EXPECT_TRUE(home->isClickButton);
}

TEST_F(HomeScreenTest, ALockedDistrictIgnoresTaps) {
  CloseGuide();
  ASSERT_TRUE(FindObject("Canvas/HomeMarks/Lock2").activeSelf());
  const glm::vec3 before = CameraPosition();
  const std::string log = CaptureLog([&] {
                            TapDistrict(2);
                            // Two seconds outlast a whole flight in, so a flight started by
                            // mistake would have moved the camera and opened the panel by the
                            // checks below.
                            Wait(2);
                          }).text;
  EXPECT_FALSE(home->isClickButton);
  EXPECT_NE(AreaManager::Instance()->CurStreetId(), 2);
  // Exact equality works because the camera must not have been touched at all.
  EXPECT_EQ(CameraPosition(), before);
  EXPECT_FALSE(Active(kStreetPanel));
  EXPECT_EQ(log.find("1003 UI District"), std::string::npos);
}

TEST_F(HomeScreenTest, ATapOnALockedDistrictSaysWhatOpensItWithoutHidingItsLock) {
  CloseGuide();
  TapDistrict(2);
  Step();
  SceneObject& note = FindObject("Canvas/LockedDistrictNote/Note");
  ASSERT_TRUE(note.activeInHierarchy());
  EXPECT_EQ(FindObject("Canvas/LockedDistrictNote/Note/Text").GetComponent<Text>()->text(),
            "Reach 450 people");
  const auto shown = note.GetComponent<RectTransform>()->screenRect();
  const auto lock = FindObject("Canvas/HomeMarks/Lock2").GetComponent<RectTransform>()->screenRect();
  // Two rectangles are apart when one lies wholly beyond a side of the other. Edges that just
  // touch count as apart.
  const bool apart = shown.max.y <= lock.min.y || shown.min.y >= lock.max.y || shown.max.x <= lock.min.x ||
                     shown.min.x >= lock.max.x;
  EXPECT_TRUE(apart);
}

TEST_F(HomeScreenTest, ADistrictTapFliesInAndOpensTheBuildScreen) {
  CloseGuide();
  const std::string log = CaptureLog([&] { TapDistrict(1); }).text;
  EXPECT_NE(log.find("1003 UI District value:1"), std::string::npos) << log;
  EXPECT_EQ(AreaManager::Instance()->CurStreetId(), 1);
  EXPECT_TRUE(home->isClickButton);
  EXPECT_FALSE(Active(kFinger));

  // The flight waits 0.2 s, then moves, turns and zooms for _moveTime.
  Wait(0.2f + home->_moveTime * 0.5f);
  // Halfway through, the build screen is already active, but isBack turns true only on landing.
  // Until then the way back stays shut.
  EXPECT_FALSE(home->isBack);
  EXPECT_TRUE(Active(kStreetPanel));
  Wait(home->_moveTime * 0.5f + 0.1f);
  EXPECT_TRUE(home->isBack);
  EXPECT_FALSE(home->gameObject().activeSelf());
  EXPECT_FALSE(home->startPanel->activeSelf());
  // Districts are numbered from 1 and the camera list from 0, so district 1 lands on entry 0.
  const StartPanel::CameraInfo& view = home->cameraInfoList.at(0);
  EXPECT_LT(glm::distance(CameraPosition(), view._pos->transform().position()), 1e-3f);
  EXPECT_NEAR(home->setCamera->fieldOfView, view._fieldOfView, 1e-3f);
  // The top and play bars get this extra time to slide to their resting height of 0.
  Wait(0.5f);
  EXPECT_NEAR(home->StreetTop->anchoredPosition.y, 0, 1e-3f);
  EXPECT_NEAR(home->StreetPlay->anchoredPosition.y, 0, 1e-3f);
}

// The hint pill looks like a button, so it works as one: into the first district that is open.
TEST_F(HomeScreenTest, TheHintPillFliesIntoTheFirstOpenDistrict) {
  const struct {
    bool locked[3];
    // An index from 0, or -1 when all three are locked. With only the middle lock open the result
    // is 1, which is the district that taps call 2.
    int first;
  } cases[] = {
      {{false, true, true}, 0}, {{true, false, true}, 1}, {{true, true, false}, 2}, {{true, true, true}, -1}};
  // RefreshStreetLock changes the real lock objects of the scene, so their state is saved here and
  // put back after the table. Otherwise the last row would leave every district locked for the
  // pill tap below.
  bool was[3];
  for (int d = 0; d < 3; ++d) was[d] = home->locks[d]->activeSelf();
  for (const auto& c : cases) {
    home->RefreshStreetLock(c.locked[0], c.locked[1], c.locked[2]);
    EXPECT_EQ(HomeHint::FirstOpenDistrict(*home), c.first);
  }
  home->RefreshStreetLock(was[0], was[1], was[2]);

  CloseGuide();
  const std::string log = CaptureLog([&] { TapUI("Canvas/StartPanel/BottomUI/Hint"); }).text;
  // The pill must log the same line as a tap on district 1 itself, and the flight that follows is
  // timed the same way.
  EXPECT_NE(log.find("1003 UI District value:1"), std::string::npos) << log;
  EXPECT_EQ(AreaManager::Instance()->CurStreetId(), 1);
  Wait(0.2f + home->_moveTime + 0.1f);
  EXPECT_TRUE(home->isBack);
  EXPECT_TRUE(Active(kStreetPanel));
}

TEST_F(HomeScreenTest, BackReturnsHomeAndReopensTapsOnlyWhenTheFlightHasEnded) {
  CloseGuide();
  TapDistrict(1);
  home->OnBackMainButtonClick();  // still flying in: ignored
  Wait(1.5f);
  ASSERT_TRUE(home->isBack);

  const std::string log = CaptureLog([&] { TapUI("Canvas/BuildScreen/StreetTop/BtnBackMain"); }).text;
  // Leaving clears isBack and brings the home objects back at once, but the log line for the home
  // view has to wait for the landing.
  EXPECT_FALSE(home->isBack);
  EXPECT_TRUE(home->gameObject().activeSelf());
  EXPECT_TRUE(home->startPanel->activeSelf());
  EXPECT_EQ(log.find("1001 UI Home Show"), std::string::npos);

  // Mid-flight: a tap on the island and a second back press change nothing.
  Wait(home->_moveTime * 0.4f);
  TapDistrict(1);
  home->OnBackMainButtonClick();
  // isClickButton stays true from the tap on the district until the flight home lands, and this is
  // what keeps further taps out.
  EXPECT_TRUE(home->isClickButton);
  EXPECT_TRUE(Active(kStreetPanel));

  // The shares 0.4 and 0.6 make up the whole flight. Landing logs the home view, clears
  // isClickButton and hides the build screen, which was still active during the flight.
  const std::string arrived = CaptureLog([&] { Wait(home->_moveTime * 0.6f); }).text;
  EXPECT_NE(arrived.find("1001 UI Home Show"), std::string::npos) << arrived;
  EXPECT_FALSE(home->isClickButton);
  EXPECT_FALSE(Active(kStreetPanel));
  EXPECT_LT(glm::distance(CameraPosition(), home->startCameraInfo._pos->transform().position()), 1e-3f);
  EXPECT_NEAR(home->setCamera->fieldOfView, home->startCameraInfo._fieldOfView, 1e-3f);
  Wait(0.2f);
  EXPECT_NEAR(home->topUI->anchoredPosition.y, 0, 1e-3f);
  EXPECT_NEAR(home->bottomUI->anchoredPosition.y, 0, 1e-3f);

  // A fresh tap must be taken now, which proves the gate reopened and did not just clear a flag.
  TapDistrict(1);
  EXPECT_TRUE(home->isClickButton);
}

TEST_F(HomeScreenTest, EscapeClosesTheDialogOnTopOrFliesBackHome) {
  PressEscape();  // the first-launch guide
  EXPECT_FALSE(Active(kGuide));

  // The empty data panel opens second and so lies on top. Each press may close one dialog only,
  // the topmost first, so two presses are needed.
  home->SettingPanelShow();
  home->EmptyDataPanelShow();
  PressEscape();
  EXPECT_FALSE(Active("HomeDialogs/EmptyDataPanel"));
  EXPECT_TRUE(Active("HomeDialogs/SettingPanel"));
  PressEscape();
  EXPECT_FALSE(Active("HomeDialogs/SettingPanel"));
  EXPECT_FALSE(home->isClickButton);

  PressEscape();  // nothing open on the home view: nothing happens
  EXPECT_FALSE(home->isClickButton);
  TapDistrict(1);
  Wait(0.5f);
  PressEscape();  // the back button is on screen, but the flight in goes on
  // Together with the half second before the press this gives the flight in 1.5 s, enough to land.
  // Had the press turned it around, isBack would not be true.
  Wait(1);
  ASSERT_TRUE(home->isBack);
  PressEscape();
  EXPECT_FALSE(home->isBack);
  EXPECT_TRUE(home->gameObject().activeSelf());
}

TEST_F(HomeScreenTest, EscapeClosesTheRecommendationPanelAboveTheHomeDialogs) {
  constexpr const char* kPanel = "GameCenterManager/InAppGameCenter";
  PressEscape();  // the first-launch guide
  home->SettingPanelShow();
  // Both assertions guard the steps after them: the instance is used on the next line, and if the
  // panel did not open, Escape would close the settings dialog instead.
  ASSERT_NE(GameCenterManager::Instance.get(), nullptr);
  ASSERT_TRUE(GameCenterManager::Instance->ShowGameCenter());
  Step();
  ASSERT_TRUE(Active(kPanel));
  PressEscape();
  EXPECT_FALSE(Active(kPanel));
  EXPECT_TRUE(Active("HomeDialogs/SettingPanel"));
  PressEscape();
  EXPECT_FALSE(Active("HomeDialogs/SettingPanel"));
}

TEST_F(HomeScreenTest, AMissingObjectFailsTheLookup) {
  // It throws out of the test body: no stand-in object is handed back to be freed by a reset.
  EXPECT_THROW(FindObject("Canvas/NoSuchObject"), std::runtime_error);
  // Asked again because a failed lookup must leave nothing behind that a later one could find.
  EXPECT_THROW(FindObject("Canvas/NoSuchObject"), std::runtime_error);
}

}  // namespace
}  // namespace ostrel::test
