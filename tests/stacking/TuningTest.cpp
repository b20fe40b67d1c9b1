// The swing-tuning table, its selection over the tower height, and the grading thresholds.
#include <gtest/gtest.h>

#include "StackingWorld.h"
#include "platform/App.h"
#include "platform/Files.h"
#include "stacking/LandingGrade.h"
#include "stacking/LandingScore.h"
#include "stacking/SetPlayerInfoList.h"

namespace ostrel::test {
namespace {

// Entries are matched by key, and the key is spelled rotateAngel. The second entry has no yR, so
// the check on it shows that an absent number reads as 0 and does not reject the entry.
TEST(SwingTable, ParsesEntriesByFieldNameWithMissingKeysZero) {
  auto list = SetPlayerInfoList::Parse(
      R"({"infoList":[{"floorNum":0,"rotateAngel":20,"yR":0.5,"V":1.5},{"floorNum":5,"rotateAngel":30,"V":2,"x":1}]})");
  ASSERT_EQ(list.infoList.size(), 2u);
  EXPECT_EQ(list.infoList[1].floorNum, 5);
  EXPECT_FLOAT_EQ(list.infoList[1].rotateAngel, 30);
  EXPECT_FLOAT_EQ(list.infoList[1].yR, 0);  // no vertical bob
  EXPECT_FLOAT_EQ(list.infoList[0].V, 1.5f);
}

// The first text is broken JSON, the second is valid JSON whose root is an array and not an
// object. Both give an empty list, with no exception.
TEST(SwingTable, MalformedTextGivesAnEmptyTable) {
  // Muting is process-wide, so it must be lifted again below. The checks between are EXPECT, which
  // carry on after a failure and so still reach that line.
  Log::SetMuted(true);
  EXPECT_TRUE(SetPlayerInfoList::Parse("{infoList: [").infoList.empty());
  EXPECT_TRUE(SetPlayerInfoList::Parse("[1, 2]").infoList.empty());
  Log::SetMuted(false);
}

TEST(SwingTable, ShippedTableStartsEasyAndSpeedsUp) {
  auto text = Files::LoadResourceText("Stacking/SwingTuning");
  ASSERT_TRUE(text);
  auto list = SetPlayerInfoList::Parse(*text).infoList;
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[0].floorNum, 0);
  // Floor numbers must rise strictly, while neighbouring entries may share a V. The check after
  // the loop therefore asks for at least one real increase over the whole table.
  for (size_t i = 1; i < list.size(); ++i) {
    EXPECT_GT(list[i].floorNum, list[i - 1].floorNum) << i;
    EXPECT_GE(list[i].V, list[i - 1].V) << i;
  }
  EXPECT_GT(list.back().V, list.front().V);
}

struct GradeBoundary {
  float m;
  int grade;
};

TEST(LandingGrade, BoundariesFollowTheOrderOfTheTests) {
  // The two derived divisors lie a quarter and three quarters of the way from 2 to 8: 2 + 6 / 4 =
  // 3.5 and 2 + 18 / 4 = 6.5.
  const LandingDivisors d = LandingDivisors::From(2, 8);
  EXPECT_FLOAT_EQ(d._score00, 3.5f);
  EXPECT_FLOAT_EQ(d._score02, 6.5f);
  const float W = 4;
  // With W = 4 the limits are 2, about 1.143, about 0.615 and 0.5, and a smaller m grades higher.
  // An m exactly on one of the first two limits takes the lower grade (-1 and 0); on the last two
  // it takes the higher (2 and 3).
  const GradeBoundary cases[] = {
      {W / 2, -1},
      {W / 2 - 1e-3f, 0},
      {W / 3.5f, 0},
      {W / 3.5f - 1e-3f, 1},
      {W / 6.5f + 1e-3f, 1},
      {W / 6.5f, 2},
      {W / 8 + 1e-3f, 2},
      {W / 8, 3},
      {0, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(LandingGrade(d, c.m, W), c.grade) << "m = " << c.m;
}

TEST(LandingPoints, GradeAndFloorStepScoreTheBodyAndComboFillsThePotWhileRoofsScoreTheirOverlap) {
  struct Case {
    const char* name;
    FloorType kind;
    int grade, floorNumber, combo;
    float overlap;
    int score, comboScore;
  };
  const RoofScores roof{20, 50};
  // The body rows fit score = grade + 1 + floorNumber / 10 and comboScore = combo x 2 x
  // (floorNumber / 10 + 1), in whole numbers: grade 1, floor 25, combo 2 gives 1 + 1 + 2 = 4 and 2
  // x 2 x 3 = 12. Roof rows take base x overlap, cut to a whole number (20 x 0.79 = 15.8 gives
  // 15), and add nothing to the pot even at combo 5.
  const Case cases[] = {
      {"edge landing, first step", FloorType::Normal, 0, 2, 1, 1, 1, 2},
      {"perfect landing, first step", FloorType::Normal, 3, 9, 4, 1, 4, 8},
      {"floor ten starts the second step", FloorType::Normal, 2, 10, 3, 1, 4, 12},
      {"floor twenty-five is in the third step", FloorType::Gallery, 1, 25, 2, 1, 4, 12},
      {"the last body floor scores like the others", FloorType::End, 3, 11, 0, 1, 5, 0},
      {"no combo leaves the pot alone", FloorType::Normal, 1, 3, 0, 1, 2, 0},
      {"the grade does not reach a roof", FloorType::Top01, 3, 12, 5, 1, 20, 0},
      {"a plain roof's share is truncated", FloorType::Top01, 0, 12, 5, 0.79f, 15, 0},
      {"a best roof scores its own base", FloorType::Top02, 2, 30, 5, 0.5f, 25, 0},
  };
  for (const Case& c : cases) {
    const LandingPoints p = PointsOfLanding(c.kind, c.grade, c.floorNumber, c.combo, c.overlap, roof);
    EXPECT_EQ(p.score, c.score) << c.name;
    EXPECT_EQ(p.comboScore, c.comboScore) << c.name;
  }
}

class TuningSelectionTest : public StackingWorld {
 protected:
  void SetUp() override {
    StackingWorld::SetUp();
    // The table has to be in place before StartGame, which already applies entry 0: the tests
    // below start with V at 1 and _pIndex at 1.
    stack->_setPlayerInfoList = {{0, 10, 0, 1}, {5, 20, 0, 2}, {10, 30, 0, 3}};
    StartGame(30);
  }
};

// _pIndex is the entry to try next and _lastPIndex the one applied last. After the final entry
// _pIndex is 3, one past the end of the table.
TEST_F(TuningSelectionTest, EachLandingAppliesAtMostTheNextEntry) {
  EXPECT_FLOAT_EQ(crane->_V, 1);
  EXPECT_EQ(stack->_pIndex, 1);
  stack->SetGameInfoByFloorNum(4, true);
  EXPECT_FLOAT_EQ(crane->_V, 1);
  stack->SetGameInfoByFloorNum(12, true);  // only entry 1, although 12 reaches entry 2 as well
  EXPECT_FLOAT_EQ(crane->_V, 2);
  stack->SetGameInfoByFloorNum(13, true);
  EXPECT_FLOAT_EQ(crane->_V, 3);
  EXPECT_EQ(stack->_pIndex, 3);
  EXPECT_EQ(stack->_lastPIndex, 2);
}

// Going down, only entries below _lastPIndex are candidates, and one fits when its floorNum is at
// least the new height. At 4, entry 0 (floor 0) is too low and entry 1 (floor 5) fits, so both
// indexes become 1.
TEST_F(TuningSelectionTest, KnockOffReturnsToTheLowestEntryStillHighEnough) {
  stack->SetGameInfoByFloorNum(5, true);
  stack->SetGameInfoByFloorNum(10, true);
  ASSERT_EQ(stack->_lastPIndex, 2);
  stack->SetGameInfoByFloorNum(7, false);  // no entry below 2 reaches 7: nothing changes
  EXPECT_EQ(stack->_lastPIndex, 2);
  EXPECT_EQ(stack->_pIndex, 3);
  EXPECT_FLOAT_EQ(crane->_V, 3);
  stack->SetGameInfoByFloorNum(4, false);
  EXPECT_EQ(stack->_lastPIndex, 1);
  EXPECT_EQ(stack->_pIndex, 1);
  EXPECT_FLOAT_EQ(crane->_V, 2);
}

TEST_F(TuningSelectionTest, SwingSpeedAndAngleEaseTowardTheirTargets) {
  stack->SetGameInfoByFloorNum(5, true);  // V 1 -> 2 over 1.5 s, angle 10 -> 20 over 1 s
  // Half a second in, a linear ease has V at 1 + 0.5 / 1.5 = 1.33 and the angle at 10 + 10 x 0.5 =
  // 15. The tolerances leave room for a frame or two.
  Step(30);
  EXPECT_NEAR(crane->_lastV, 1.33f, 0.03f);
  EXPECT_NEAR(crane->_lastAng, 15, 0.4f);
  // 92 frames in all, about 1.53 s, just past the longer of the two eases.
  Step(62);
  EXPECT_FLOAT_EQ(crane->_lastV, 2);
  EXPECT_FLOAT_EQ(crane->_lastAng, 20);
}

}  // namespace
}  // namespace ostrel::test
