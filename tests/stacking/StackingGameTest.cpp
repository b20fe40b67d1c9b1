// Whole stacking games on real physics: landings, grades, scores, misses and the win.
#include <gtest/gtest.h>

#include "StackingWorld.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "stacking/Floor.h"

namespace ostrel::test {
namespace {

class StackingGameTest : public StackingWorld {};

// The ground landing earns no points, and with floorNum 1 it is also the last one, so the game is
// won with a score of 0.
TEST_F(StackingGameTest, OneFloorTowerWinsAtFirstLandingWithoutRoof) {
  StartGame(1);
  ASSERT_EQ(state(), GameState::Playing);
  ASSERT_TRUE(WaitForHangingFloor());
  EXPECT_EQ(stack->_currentFloor->_info.floorType, FloorType::End);
  DropAt(0);
  for (int i = 0; i < 120 && state() == GameState::Playing; ++i) Step();
  EXPECT_EQ(state(), GameState::Win);
  ASSERT_EQ(stack->floorList.size(), 1u);
  EXPECT_EQ(stack->floorList[0].floorType, FloorType::End);
  EXPECT_EQ(crane->Score(), 0);
  // The crane still rises, but no roof (nor any other floor) is made.
  Step(120);
  EXPECT_FALSE(stack->_currentFloor);
  EXPECT_FALSE(stack->floorData02.isTop);
  EXPECT_EQ(stack->CurrentHeight(), 1);
}

struct GradeCase {
  float offset;
  int points;  // grade + 1 for the second floor; -1 for a miss
  const char* name;
};

class LandingGradeTest : public StackingWorld, public ::testing::WithParamInterface<GradeCase> {};

// Two drops give one entry in landingGrades, because the floor that lands on the ground is not
// graded. The points are the grade plus one: a good landing has grade 2 and scores 3, an edge
// landing has grade 0 and scores 1.
TEST_P(LandingGradeTest, OffsetOfTopFloorWidthDecidesTheGrade) {
  const GradeCase& c = GetParam();
  StartGame(10);
  ASSERT_TRUE(WaitForHangingFloor());
  DropAndSettle(0);
  ASSERT_EQ(stack->floorList.size(), 1u);
  ASSERT_TRUE(WaitForHangingFloor());
  DropAndSettle(c.offset);
  ASSERT_EQ(stack->landingGrades.size(), 1u) << c.name;
  EXPECT_EQ(stack->landingGrades[0], c.points < 0 ? -1 : c.points - 1) << c.name;
  // A missed floor is not added to floorList, so this branch returns before the checks that read
  // index 1.
  if (c.points < 0) {
    EXPECT_EQ(state(), GameState::GameOver) << c.name;
    EXPECT_EQ(stack->floorList.size(), 1u) << c.name;
    EXPECT_EQ(crane->Score(), 0) << c.name;
    return;
  }
  ASSERT_EQ(stack->floorList.size(), 2u) << c.name;
  EXPECT_EQ(crane->Score(), c.points) << c.name;
  // A landing short of perfect leaves the floor marked isDestroy, so a later miss can knock it
  // off.
  EXPECT_EQ(stack->floorList[1].isDestroy, c.points != 4) << c.name;
  // Landed where it was dropped (a perfect landing is centred on the floor below).
  float landed = stack->xFloorPos[1] / kWidth;
  EXPECT_NEAR(landed, c.points == 4 ? 0.0f : c.offset, 0.01f) << c.name;
}

// The offsets lie inside the grade bands, not on their limits, and use both signs, so a shift to
// the left is graded by its size too. The names end up in the test names, where GoogleTest wants
// unique words without spaces.
INSTANTIATE_TEST_SUITE_P(InitialDivisors, LandingGradeTest,
                         ::testing::Values(GradeCase{0.0f, 4, "perfect"}, GradeCase{0.14f, 3, "good"},
                                           GradeCase{-0.22f, 2, "normal"}, GradeCase{0.4f, 1, "edge"},
                                           GradeCase{-0.6f, -1, "miss"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A miss removes loose floors from the top down and stops at one that landed perfectly. Here
// indices 3 and 4 go, index 2 stays, and the height falls from 5 to 3.
TEST_F(StackingGameTest, MissKnocksOffLooseFloorsDownToThePerfectOne) {
  StartGame(20);
  const float offsets[] = {0, 0.2f, 0, 0.2f, -0.2f};  // ground, normal, perfect, normal, normal
  for (float offset : offsets) {
    ASSERT_TRUE(WaitForHangingFloor());
    DropAndSettle(offset);
  }
  ASSERT_EQ(stack->floorList.size(), 5u);
  EXPECT_FALSE(stack->floorList[2].isDestroy);
  ASSERT_TRUE(WaitForHangingFloor());
  float craneY = crane->transform().position().y;
  DropAndSettle(0.7f);
  EXPECT_EQ(state(), GameState::GameOver);
  EXPECT_EQ(stack->CurrentHeight(), 3);
  ASSERT_EQ(stack->floorList.size(), 3u);
  // _firstFloor is the top of the tower, not the ground floor, and has to move to the new top when
  // floors go. xFloorPos and _floorRotateValue share their index with floorList, so they must
  // shrink with it.
  EXPECT_EQ(stack->_firstFloor._obj, stack->floorList[2]._obj);
  EXPECT_EQ(stack->xFloorPos.size(), 3u);
  EXPECT_EQ(stack->_floorRotateValue.size(), 3u);
  Step(30);
  // Crane and camera went down by the two floors knocked off.
  EXPECT_NEAR(crane->transform().position().y, craneY - 2 * kHeight, 1e-3f);
}

TEST_F(StackingGameTest, FloorThatHitsTheSideOfTheTopFloorIsAMiss) {
  StartGame(10);
  ASSERT_TRUE(WaitForHangingFloor());
  DropAndSettle(0);
  ASSERT_TRUE(WaitForHangingFloor());
  // Lowered beside the top floor, then swung into its side.
  float bottom = stack->_currentFloor->_info._endPos->position().y;
  float top = stack->_firstFloor._topPos->position().y;
  // Puts the floor's bottom one unit below the top face: with the bottom at 5.77 and the top at
  // 2.77 the crane moves by 2.77 - 1 - 5.77 = -4. DropAt shifts it sideways, clear of the tower,
  // before it steps.
  crane->transform().Translate({0, top - 1.0f - bottom, 0});
  Floor* floor = stack->_currentFloor.get();
  // At 1.1 widths the centres are about 4.4 units apart and the half widths add up to 4, so the
  // gap is about 0.4. At 4 units a second it closes in roughly 0.1 s.
  DropAt(1.1f);
  floor->_rigidbody->SetVelocity({-4, 0, 0});
  for (int i = 0; i < 300 && state() == GameState::Playing; ++i) Step();
  EXPECT_EQ(state(), GameState::GameOver);
  EXPECT_EQ(stack->floorList.size(), 1u);
  EXPECT_EQ(crane->Score(), 0);
}

TEST_F(StackingGameTest, CentredFloorWhoseBottomIsBelowTheTopFaceIsAMiss) {
  StartGame(10);
  ASSERT_TRUE(WaitForHangingFloor());
  DropAndSettle(0);
  ASSERT_TRUE(WaitForHangingFloor());
  // A floor that sank 0.6 into the top floor before its first contact was reported.
  Floor* floor = stack->_currentFloor.get();
  float bottom = floor->_info._endPos->position().y;
  float top = stack->_firstFloor._topPos->position().y;
  crane->transform().Translate({0, top - 0.6f - bottom, 0});
  // Releases the floor and reports its first contact by hand, without a tap or a physics step, so
  // it is still 0.6 deep when the contact arrives. Being centred, it would count as perfect by its
  // offset alone.
  floor->SetDown(0);
  Contact contact;
  contact.collider = stack->_firstFloor._obj->GetComponent<Collider>();
  floor->OnContactEnter(contact);
  for (int i = 0; i < 120 && state() == GameState::Playing; ++i) Step();
  EXPECT_EQ(state(), GameState::GameOver);
  EXPECT_EQ(stack->floorList.size(), 1u);
  EXPECT_EQ(crane->Score(), 0);
}

TEST_F(StackingGameTest, BestRoofScoresItsBestScoreTimesTheOverlap) {
  StartGame(3, true);
  ASSERT_TRUE(WaitForHangingFloor());
  DropAndSettle(0);
  ASSERT_TRUE(WaitForHangingFloor());
  DropAndSettle(0.2f);  // normal: 1 + 0 + 1 points
  ASSERT_EQ(crane->Score(), 2);
  ASSERT_TRUE(WaitForHangingFloor());
  ASSERT_EQ(stack->_currentFloor->_info.floorType, FloorType::Top02);
  // The roof template has bestScore 50, and 50 * 0.73 = 36.5 is counted as 36.
  DropAndSettle(0.27f);  // overlap 0.73 of the width
  EXPECT_EQ(state(), GameState::Win);
  EXPECT_EQ(crane->Score(), 2 + 36);
  EXPECT_EQ(stack->roofBonus, 36);  // the result screen's breakdown
  EXPECT_TRUE(stack->floorData02.isTop);
  // A new game starts without the last game's roof.
  StartGame(3, true);
  EXPECT_EQ(stack->roofBonus, 0);
}

TEST_F(StackingGameTest, PlainRoofWhenTheScoreMissesTheBestRoofCondition) {
  StartGame(3, true);
  // Index 1 is the template this level uses. The change comes after StartGame but still in time,
  // because the roof is chosen once the second floor has landed.
  stack->floorPrefabs[1].bestScoreCondition = 99;
  ASSERT_TRUE(WaitForHangingFloor());
  DropAndSettle(0);
  ASSERT_TRUE(WaitForHangingFloor());
  DropAndSettle(0);
  ASSERT_TRUE(WaitForHangingFloor());
  EXPECT_EQ(stack->_currentFloor->_info.floorType, FloorType::Top01);
  EXPECT_FALSE(stack->floorData02.isTop);
}

TEST_F(StackingGameTest, PerfectLandingsShortenTheComboTime) {
  StartGame(10);
  // The time is comboTimer less comboMinusValue for each combo after the first, but not under
  // comboLeastValue: the fifth would get 5 - 4 * 1 = 1 and is raised to 2.
  const float expected[] = {5, 4, 3, 2, 2};
  for (int k = 1; k <= 5; ++k) {
    crane->SetPerfectCombo(k);
    ASSERT_TRUE(crane->IsComboTime()) << k;
    // The checks leave three frames either side: for 5 s the combo must still run after 297 frames
    // and be over after 303.
    int frames = static_cast<int>(expected[k - 1] * 60);
    Step(frames - 3);
    EXPECT_TRUE(crane->IsComboTime()) << "combo " << k << " ended early";
    Step(6);
    EXPECT_FALSE(crane->IsComboTime()) << "combo " << k << " outlasted " << expected[k - 1] << " s";
  }
}

TEST_F(StackingGameTest, ComboBonusIsBankedWhenTheComboTimeEnds) {
  StartGame(10);
  ASSERT_TRUE(WaitForHangingFloor());
  DropAndSettle(0);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(WaitForHangingFloor());
    DropAndSettle(0);
  }
  // Two perfect landings on floors 2 and 3: 4 points each; combo 1 then 2 gives bonus 2 + 4.
  EXPECT_EQ(crane->Score(), 8);
  EXPECT_EQ(crane->ComboScore(), 6);
  EXPECT_EQ(crane->perfectComboCount, 2);
  // Ends the combo by hand instead of waiting for its time to run out. The bonus moves into the
  // score, 8 + 6 = 14, and the combo count returns to 0.
  panel->SetComboSliderHide();
  EXPECT_EQ(crane->Score(), 14);
  EXPECT_EQ(crane->ComboScore(), 0);
  EXPECT_EQ(crane->Combo(), 0);
}

}  // namespace
}  // namespace ostrel::test

namespace ostrel::test {
namespace {

TEST_F(StackingGameTest, APressOnTheInterfaceNeitherDropsNorHidesTheHint) {
  InputFeed::SetScreenSize({540, 960});
  SceneObject& canvas = SceneObject::Create("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  SceneObject& button = CreateUIObject("PauseButton", &canvas.transform());
  auto& rect = *button.GetComponent<RectTransform>();
  // Pins the button to the top left corner. With y pointing up it covers x 0 to 200 and y 760 to
  // 960, so the point 20, 940 is on it and 270, 400 is not.
  rect.SetAnchors({0, 1}, {0, 1});
  rect.pivot = {0, 1};
  rect.sizeDelta = {200, 200};
  button.AddComponent<Image>();
  SceneObject& hint = SceneObject::Create("TapHint");
  crane->tapImage = &hint;
  StartGame(10);
  ASSERT_TRUE(WaitForHangingFloor());
  ASSERT_TRUE(hint.activeSelf());
  const glm::vec2 onButton{20, 940};
  InputFeed::PointerMove(onButton);
  InputFeed::PointerDown(onButton);
  InputFeed::PointerUp(onButton);
  Step(3);
  EXPECT_FALSE(stack->_currentFloor->_isDown);
  EXPECT_TRUE(hint.activeSelf());
  // Holding the press elsewhere drops once; the next floor needs a new press.
  InputFeed::PointerMove({270, 400});
  // No PointerUp follows until the end, so this press is still held while the second floor hangs
  // for 30 frames.
  InputFeed::PointerDown({270, 400});
  Step(2);
  EXPECT_TRUE(stack->_currentFloor->_isDown);
  EXPECT_FALSE(hint.activeSelf());
  ASSERT_TRUE(WaitForHangingFloor());
  Step(30);
  EXPECT_FALSE(stack->_currentFloor->_isDown);
  InputFeed::PointerUp({270, 400});
}

}  // namespace
}  // namespace ostrel::test

namespace ostrel::test {
namespace {

struct KnockOffCase {
  std::vector<float> landed;  // offsets after the ground floor
  size_t left;                // floors left after the miss
  const char* name;
};

class KnockOffTest : public StackingWorld, public ::testing::WithParamInterface<KnockOffCase> {};

TEST_P(KnockOffTest, AMissKnocksOffLooseFloorsButNeverTheGroundFloor) {
  const KnockOffCase& c = GetParam();
  StartGame(20);
  ASSERT_TRUE(WaitForHangingFloor());
  DropAndSettle(0);
  for (float offset : c.landed) {
    ASSERT_TRUE(WaitForHangingFloor());
    DropAndSettle(offset);
  }
  ASSERT_TRUE(WaitForHangingFloor());
  DropAndSettle(-0.7f);
  EXPECT_EQ(state(), GameState::GameOver) << c.name;
  EXPECT_EQ(stack->floorList.size(), c.left) << c.name;
  EXPECT_EQ(stack->CurrentHeight(), static_cast<int>(c.left)) << c.name;
}

// In three_at_most the ground floor and four loose ones make five; the miss takes three and leaves
// 2, although index 1 is loose as well. In one_normal the loose floor goes and the ground floor
// stays, while one_perfect loses nothing.
INSTANTIATE_TEST_SUITE_P(Stacks, KnockOffTest,
                         ::testing::Values(KnockOffCase{{}, 1, "ground_only"},
                                           KnockOffCase{{0.2f}, 1, "one_normal"},
                                           KnockOffCase{{0.0f}, 2, "one_perfect"},
                                           KnockOffCase{{0.2f, -0.2f, 0.2f, -0.2f}, 2, "three_at_most"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ostrel::test
