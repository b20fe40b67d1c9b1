// The landing feedback over real stacking games: the word each grade shows, the points that fly
// to the score and the count that follows them, and the best records with "New best!".
#include <gtest/gtest.h>

#include "StackingWorld.h"
#include "platform/Settings.h"
#include "platform/UI.h"
#include "stacking/BestRecords.h"
#include "stacking/LandingFeedback.h"
#include "stacking/PraiseWords.h"
#include "stacking/WinPanel.h"

namespace ostrel::test {
namespace {

// Builds the feedback's canvas by hand, with two reusable pieces for words and two for points, and
// opens a settings file under the test's own data directory so that best records start empty.
class LandingFeedbackTest : public StackingWorld {
 protected:
  void SetUp() override {
    StackingWorld::SetUp();
    Settings::Open(dataDir() + "/settings.db");
    SceneObject& canvas = CreateUIObject("Canvas", nullptr);
    canvas.AddComponent<Canvas>();
    SceneObject& root = CreateUIObject("LandingFeedback", &canvas.transform());
    feel = &root.AddComponent<LandingFeedback>();
    feel->layer = root.GetComponent<RectTransform>();
    // Each piece starts inactive, so a piece found active in a test was put to use by the
    // feedback.
    auto piece = [&](const char* name) {
      SceneObject& o = CreateUIObject(name, &root.transform());
      o.AddComponent<CanvasGroup>();
      Text& text = o.AddComponent<Text>();
      o.SetActive(false);
      return LandingFeedback::Piece{o.GetComponent<RectTransform>(), &text};
    };
    feel->words = {piece("Word"), piece("Word")};
    feel->points = {piece("Points"), piece("Points")};
    feel->shownScore = &CreateUIObject("Shown", &canvas.transform()).AddComponent<Text>();
    SceneObject& win = CreateUIObject("Win", &canvas.transform());
    winPanel = &win.AddComponent<WinPanel>();
    win.SetActive(false);
    // The stack gets the panel and the feedback gets the panel's object. They must belong
    // together, because the feedback reacts to the panel that the stack opens.
    stack->_winPanel = winPanel;
    feel->winPanel = &win;
    feel->winNewBest = &CreateUIObject("NewBest", &win.transform());
  }

  void TearDown() override {
    Settings::Close();
    StackingWorld::TearDown();
  }

  // The ground floor, then one landing at `offset`; returns the word it showed.
  std::string LandOnce(float offset) {
    // An ASSERT cannot be used here, as it returns without a value and this method returns a
    // string.
    EXPECT_TRUE(WaitForHangingFloor());
    DropAndSettle(offset);
    return feel->lastWord;
  }

  LandingFeedback* feel = nullptr;
  WinPanel* winPanel = nullptr;
};

// The name becomes part of the test's name, where only letters, digits and underscores belong, so
// the word itself with its exclamation mark cannot serve.
struct WordCase {
  float offset;
  int grade;
  const char* word;
  const char* name;
};

// Takes the whole game fixture and adds a parameter, so each grade is tried in a fresh game with
// fresh pieces.
class PraiseWordTest : public LandingFeedbackTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(PraiseWordTest, EachGradeAndTheMissShowTheirOwnWord) {
  const WordCase& c = GetParam();
  StartGame(10);
  LandOnce(0);
  EXPECT_EQ(feel->lastWord, "") << "the ground floor is not graded";
  EXPECT_EQ(LandOnce(c.offset), c.word);
  EXPECT_EQ(feel->lastGrade, c.grade);
  // Two floors were dropped but one grade is recorded, since the ground floor has none. A miss is
  // recorded too, as -1.
  ASSERT_EQ(stack->landingGrades.size(), 1u);
  EXPECT_EQ(stack->landingGrades.back(), c.grade);
  const PraiseStyle& style = PraiseFor(c.grade);
  // The graded landing is the first to show a word, so it takes the first piece. The graphic is
  // held as a base type and has to be cast to read its text.
  const Text* shown = dynamic_cast<const Text*>(feel->words[0].graphic.get());
  EXPECT_EQ(shown->text(), c.word);
  EXPECT_EQ(shown->fontSize, style.fontSize);
  EXPECT_TRUE(feel->words[0].rect->gameObject().activeSelf());
}

// The grade goes by how far off the landing is, to either side: 0.14 still gives 2, -0.22 gives 1,
// 0.4 gives 0, and -0.6 misses the tower.
INSTANTIATE_TEST_SUITE_P(Grades, PraiseWordTest,
                         ::testing::Values(WordCase{0.0f, 3, "Perfect!", "perfect"},
                                           WordCase{0.14f, 2, "Great!", "good"},
                                           WordCase{-0.22f, 1, "Nice", "normal"},
                                           WordCase{0.4f, 0, "Close!", "edge"},
                                           WordCase{-0.6f, -1, "Miss!", "miss"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PraiseWords, ThePerfectWordIsTheBiggestAndEveryGradeHasItsOwnWordAndColour) {
  for (int g = -1; g <= 2; ++g) {
    EXPECT_GT(PraiseFor(3).fontSize, PraiseFor(g).fontSize) << g;
    // Starting h just above g compares each pair of the five grades once: 4 + 3 + 2 + 1 = 10
    // pairs.
    for (int h = g + 1; h <= 3; ++h) {
      EXPECT_NE(PraiseFor(g).word, PraiseFor(h).word) << g << " " << h;
      EXPECT_NE(PraiseFor(g).color, PraiseFor(h).color) << g << " " << h;
    }
  }
}

// The glyphs are drawn into the atlas one frame late, off the start's way to its first picture,
// and still long before a floor can land.
TEST_F(LandingFeedbackTest, TheGlyphsAreAskedForInTheSecondFrameBeforeAnyLanding) {
  feel->glyphs = "Nice!";
  feel->glyphSizes = {97, 61};  // sizes nothing else here asks for
  // Asks for one character of the glyph text, in bold, at the given size. The size and style have
  // to match what the feedback requests, as the atlas keeps each combination apart.
  auto inAtlas = [](int size) {
    CharacterInfo info;
    return Font::GetCharacterInfo('!', info, size, FontStyle::Bold);
  };
  Step();
  EXPECT_FALSE(inAtlas(97));
  Step();
  EXPECT_TRUE(inAtlas(97));
  EXPECT_TRUE(inAtlas(61));
  EXPECT_EQ(stack->landingGrades.size(), 0u);
}

TEST_F(LandingFeedbackTest, PerfectLandingsInARowCarryTheComboCount) {
  StartGame(10);
  LandOnce(0);
  // The ground floor does not count towards the combo, so the first perfect landing after it shows
  // no number and the second shows x2.
  EXPECT_EQ(LandOnce(0), "Perfect!");
  EXPECT_EQ(LandOnce(0), "Perfect x2");
  EXPECT_EQ(LandOnce(0), "Perfect x3");
  // A landing below perfect shows its own plain word, with no count carried over from the run
  // before it.
  EXPECT_EQ(LandOnce(0.2f), "Nice");
}

TEST_F(LandingFeedbackTest, LandingPointsFlyAndTheShownScoreCountsUpToTheScore) {
  StartGame(10);
  LandOnce(0);
  ASSERT_TRUE(WaitForHangingFloor());
  // The steps are taken by hand here instead of through LandOnce, which settles the floor and
  // could run past the moment when the points are in flight.
  DropAt(0.2f);
  for (int i = 0; i < 600 && crane->Score() == 0; ++i) Step();
  ASSERT_GT(crane->Score(), 0);
  // One more frame gives the feedback its turn to notice the changed score.
  Step();
  // The points are on their way: the score shown has not moved yet.
  EXPECT_EQ(feel->shown, 0);
  EXPECT_TRUE(feel->points[0].busy());
  EXPECT_EQ(dynamic_cast<Text*>(feel->points[0].graphic.get())->text(), "+" + std::to_string(crane->Score()));
  // After the flight the piece is free again and the count has caught up with the score exactly,
  // with no rounding left over.
  Step(90);
  EXPECT_FALSE(feel->points[0].busy());
  EXPECT_EQ(feel->shown, crane->Score());
  EXPECT_EQ(feel->shownScore->text(), std::to_string(crane->Score()));
}

TEST_F(LandingFeedbackTest, BestRecordsAreKeptPerTowerTypeAndAWinAboveThemSaysNewBest) {
  // If records were shared between types, this score of 500 would keep the small tower below from
  // being a new best.
  best_records::Record(2, 500, 9);  // another tower type's records stay apart
  StartGame(2);
  LandOnce(0);
  LandOnce(0);
  for (int i = 0; i < 60 && !winPanel->gameObject().activeSelf(); ++i) Step();
  // One more frame after the panel opens, so the feedback has seen it before its flags are read.
  Step();
  ASSERT_TRUE(winPanel->gameObject().activeSelf());
  EXPECT_TRUE(feel->newBest);
  EXPECT_TRUE(feel->winNewBest->activeSelf());
  const BestRecord first = best_records::Load(build.colorType);
  EXPECT_EQ(first.score, crane->Score());
  EXPECT_EQ(best_records::Load(2).score, 500);
  EXPECT_EQ(best_records::Load(2).combo, 9);

  // The same score again is no new best.
  winPanel->gameObject().SetActive(false);
  // The same drops give the same score, and a tie must not count as a new best.
  StartGame(2);
  LandOnce(0);
  LandOnce(0);
  for (int i = 0; i < 60 && !winPanel->gameObject().activeSelf(); ++i) Step();
  Step();
  EXPECT_FALSE(feel->newBest);
  EXPECT_FALSE(feel->winNewBest->activeSelf());
  EXPECT_EQ(best_records::Load(build.colorType).score, first.score);
}

TEST(BestRecords, KeepTheHigherFigureOfEachSeparatelyAndGoWithAllData) {
  const std::string dir = MakeTempDir("best-records");
  Settings::Open(dir + "/settings.db");
  EXPECT_TRUE(best_records::Record(1, 40, 2));
  // The result speaks for the score alone: 30 does not beat 40, so it is false, yet the combo
  // still rises from 2 to 6.
  EXPECT_FALSE(best_records::Record(1, 30, 6));  // lower score, higher combo
  EXPECT_TRUE(best_records::Record(3, 10, 1));
  EXPECT_EQ(best_records::Load(1).score, 40);
  EXPECT_EQ(best_records::Load(1).combo, 6);
  EXPECT_EQ(best_records::Load(3).score, 10);
  EXPECT_FALSE(best_records::Record(4, 0, 0)) << "a score of nothing is no best";
  Settings::DeleteAll();
  // After the wipe a type with no record reads as zeros.
  EXPECT_EQ(best_records::Load(1).score, 0);
  EXPECT_EQ(best_records::Load(1).combo, 0);
  Settings::Close();
}

}  // namespace
}  // namespace ostrel::test
