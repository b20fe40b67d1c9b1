/*
 * Plays the words, flying points, flash, sparks and camera punch that answer a landing, and counts
 * the shown score up. Nothing calls in with events: each late update compares the stack, the crane
 * and the result panels with what was seen last, and starts effects for the differences. Effects
 * borrow pieces from fixed pools, where an age of -1 marks a stopped piece, and Animate then moves
 * all running ones. The shown score trails the real one, because points count only when their
 * flight arrives.
 */
#include "stacking/LandingFeedback.h"

#include <algorithm>
#include <cmath>

#include "city/Q_GameManager.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "stacking/BestRecords.h"
#include "stacking/CamerMove.h"
#include "stacking/FloorManager.h"
#include "stacking/JORVPlayerController.h"
#include "stacking/PraiseWords.h"

using namespace ostrel;

namespace {
constexpr float kPi = 3.14159265f;

float OutCubic(float t) {
  return 1 - (1 - t) * (1 - t) * (1 - t);
}

// The word pops past its size, settles, then fades while it drifts up.
float WordScale(float t) {
  // Here t is the age in seconds, not a share of life as in the other curves: 0.06 gives 0.8, 0.17
  // gives 1.1, and from 0.22 on the scale is 1.
  if (t < 0.12f) return 0.4f + 0.8f * (t / 0.12f);
  if (t < 0.22f) return 1.2f - 0.2f * ((t - 0.12f) / 0.1f);
  return 1;
}

// Full until `start`, then linear to 0 at t = 1: with a start of 0.6, t = 0.8 gives 0.5. The start
// must be below 1.
float FadeAfter(float t, float start) {
  return t < start ? 1 : std::max(0.0f, 1 - (t - start) / (1 - start));
}

// A piece's fade goes through a canvas group on its object, so a text is not rebuilt to fade.
void SetAlpha(LandingFeedback::Piece& p, float alpha) {
  if (!p.rect) return;
  if (auto* group = p.rect->gameObject().GetComponent<CanvasGroup>())
    group->alpha = alpha;
  else if (p.graphic)
    p.graphic->color.a = alpha;
}

// Null when the whole pool is in flight; Word then takes over its first piece, while Points skips
// the flight.
LandingFeedback::Piece* Idle(std::vector<LandingFeedback::Piece>& pool) {
  for (auto& p : pool)
    if (!p.busy()) return &p;
  return nullptr;
}

void Stop(LandingFeedback::Piece& p) {
  p.age = -1;
  if (p.rect) p.rect->gameObject().SetActive(false);
}

int TowerType() {
  auto* city = Q_GameManager::Instance();
  return city && city->curBuildData ? city->curBuildData->colorType : -1;
}
}  // namespace

// How far the field of view narrows. A miss, graded -1, takes the default, which is stronger than
// grades 0 to 2.
float LandingFeedback::PunchFor(int grade) {
  switch (grade) {
    case 3:
      return 2.6f;
    case 2:
      return 1.6f;
    case 1:
      return 1.1f;
    case 0:
      return 0.8f;
    default:
      return 2.0f;
  }
}

void LandingFeedback::OnLateUpdate() {
  // The order matters: landings come before the score, so points start at the floor graded in the
  // same frame, and results come before the best line, which they make stale.
  AskGlyphs();
  WatchLandings();
  WatchScore();
  WatchResults();
  WatchBest();
  Animate(Time::deltaTime());
}

void LandingFeedback::AskGlyphs() {
  // Lets the first late update pass, asks for the glyphs in the second, and does nothing from then
  // on.
  if (framesRun_ == 2 || ++framesRun_ < 2) return;
  for (int size : glyphSizes) Font::RequestCharacters(glyphs, size, FontStyle::Bold);
}

// [Watching the game] -------------------------------------------------------------------------

void LandingFeedback::WatchLandings() {
  auto* stack = FloorManager::Instance();
  if (!stack) return;
  const size_t count = stack->landingGrades.size();
  // A shorter list means it was emptied. With 5 seen and 1 present, the count restarts at 0 and
  // that one landing is played.
  if (count < seenLandings_) seenLandings_ = 0;  // a new stacking game
  for (; seenLandings_ < count; ++seenLandings_) Land(stack->landingGrades[seenLandings_]);
}

void LandingFeedback::WatchScore() {
  auto* crane = JORVPlayerController::Instance();
  if (!crane) return;
  // Taken before the early return, because the combo is back at zero once combo time ends, while
  // the results need the highest value reached.
  maxCombo_ = std::max(maxCombo_, crane->Combo());
  const int score = crane->Score();
  if (score == seenScore_) return;
  if (score < seenScore_) {
    // A new game: the count starts over with no flights on their way.
    for (auto& p : points) Stop(p);
    target_ = score;
    maxCombo_ = 0;
    SetShown(score);
  } else {
    glm::vec2 at, size;
    // Points rise from the floor after a landing that was not a miss. After a miss, or before the
    // first graded landing, they start at the combo bar, or at mid-screen without one.
    const bool landed = lastGrade >= 0 && FloorOnScreen(at, size);
    if (!landed || seenLandings_ == 0)
      at = comboBar ? CenterOf(*comboBar) : ToLayer(glm::vec2(Input::screenSize()) * 0.5f);
    Points(score - seenScore_, at);
  }
  seenScore_ = score;
}

void LandingFeedback::WatchResults() {
  auto arrived = [](const Ref<SceneObject>& panel, bool& was) {
    const bool now = panel && panel->activeInHierarchy();
    const bool rose = now && !was;
    was = now;
    return rose;
  };
  // Both panels are checked before the test below, so each flag stays current; a result is
  // recorded when a panel appears, not in every frame it stays open.
  const bool win = arrived(winPanel, winShown_);
  const bool over = arrived(gameOverPanel, gameOverShown_);
  if (!win && !over) return;
  auto* crane = JORVPlayerController::Instance();
  const int type = TowerType();
  newBest = crane && type >= 0 && best_records::Record(type, crane->Score(), maxCombo_);
  if (winNewBest) winNewBest->SetActive(win && newBest);
  if (gameOverNewBest) gameOverNewBest->SetActive(over && newBest);
  bestShown_ = -1;  // the line under the score reads the stored figure again
}

void LandingFeedback::WatchBest() {
  const int type = TowerType();
  // Storage is read only when the tower type changes or the figure was marked stale with -1.
  // Without a tower the figure is 0 and the line is left empty.
  if (type == bestType_ && bestShown_ >= 0) return;
  bestType_ = type;
  bestShown_ = type >= 0 ? best_records::Load(type).score : 0;
  if (bestTxt) bestTxt->SetText(bestShown_ > 0 ? "BEST " + std::to_string(bestShown_) : std::string());
}

// [Effects] -----------------------------------------------------------------------------------

void LandingFeedback::Land(int grade) {
  lastGrade = grade;
  glm::vec2 at, size;
  if (!FloorOnScreen(at, size)) {
    at = ToLayer(glm::vec2(Input::screenSize()) * 0.5f);
    size = glm::vec2(300, 100);
  }
  // Below the landed floor: the next floor hangs above it and the score sits at the top.
  Word(grade, at - glm::vec2(0, size.y * 0.5f + 120));
  if (grade == 3) Perfect(at, size);
  Punch(grade);
}

void LandingFeedback::Word(int grade, glm::vec2 at) {
  Piece* p = Idle(words);
  // The newest word wins over the one in the first piece, so the pool must hold at least one
  // piece.
  if (!p) p = &words.front();
  const PraiseStyle& style = PraiseFor(grade);
  auto* crane = JORVPlayerController::Instance();
  PraiseText(grade, crane ? crane->PerfectCombo() : 0, lastWord);
  if (auto* text = dynamic_cast<Text*>(p->graphic.get())) {
    text->SetText(lastWord);
    text->fontSize = style.fontSize;
    text->color = style.color;
    text->SetMeshDirty();
  }
  p->age = 0;
  p->life = kWordLife;
  p->from = at;
  p->to = at + glm::vec2(0, 90);
  p->rect->gameObject().SetActive(true);
  p->rect->transform().SetAsLastSibling();
  Place(*p, at, WordScale(0), 1);
}

void LandingFeedback::Points(int value, glm::vec2 from) {
  Piece* p = Idle(points);
  if (!p || !shownScore) {
    // With no free piece or no score text, the points are counted at once, at a rate that covers
    // them in 0.3 s: 30 points need 100 per second. A faster count already running is kept.
    target_ += value;
    countRate_ = std::max(countRate_, static_cast<float>(value) / 0.3f);
    return;
  }
  p->value = value;
  if (auto* text = dynamic_cast<Text*>(p->graphic.get())) {
    text->SetText("+" + std::to_string(value));
  }
  p->age = 0;
  p->life = kPointsLife;
  p->from = from;
  if (auto* rect = shownScore->gameObject().GetComponent<RectTransform>()) p->to = CenterOf(*rect);
  p->rect->gameObject().SetActive(true);
  Place(*p, from, 1, 1);
}

void LandingFeedback::Perfect(glm::vec2 at, glm::vec2 size) {
  if (flash.rect) {
    flash.age = 0;
    flash.life = kFlashLife;
    flash.from = flash.to = at;
    flash.rect->sizeDelta = size + glm::vec2(40);
    flash.rect->gameObject().SetActive(true);
    Place(flash, at, 1, 0.9f);
  }
  // For a floor 200 wide the sparks start 60 from its centre and end 280 away sideways but only
  // 196 up or down, a flattened ring.
  const float radius = std::max(size.x * 0.5f, 120.0f) + 160;
  const int n = std::ssize(sparks);
  for (int i = 0; i < n; ++i) {
    Piece& s = sparks[i];
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(std::max(1, n));
    s.age = 0;
    s.life = kSparkLife;
    s.from = at + glm::vec2(std::cos(a), std::sin(a)) * (size.x * 0.3f);
    s.to = at + glm::vec2(std::cos(a), std::sin(a) * 0.7f) * radius;
    s.rect->gameObject().SetActive(true);
    Place(s, s.from, 1, 1);
  }
}

void LandingFeedback::Punch(int grade) {
  if (!camera_) {
    if (auto* mover = CamerMove::Instance()) camera_ = mover->gameObject().GetComponent<Camera>();
    if (!camera_) return;
  }
  // The base view is taken only when no punch is running; taken in the middle of one, it would be
  // the narrowed view, and the camera would stay zoomed in.
  if (punchAge_ < 0) baseFov_ = camera_->fieldOfView;
  punchAge_ = 0;
  punchSize_ = PunchFor(grade);
}

void LandingFeedback::Animate(float dt) {
  // Each busy piece moves along its course by its share of life t; `done` runs when it ends.
  auto run = [this, dt](Piece& p, auto&& move, auto&& done) {
    if (!p.busy()) return;
    p.age += dt;
    const float t = p.age / p.life;
    if (t < 1) return move(p, t);
    done(p);
    Stop(p);
  };
  auto nothing = [](Piece&) {};
  for (auto& p : words)
    run(
        p,
        [this](Piece& q, float t) {
          Place(q, q.from + (q.to - q.from) * OutCubic(t), WordScale(q.age), FadeAfter(t, 0.6f));
        },
        nothing);
  for (auto& p : points)
    run(
        p,
        [this](Piece& q, float t) {
          // A short rise first, then the flight to the score.
          const float e = t * t * (3 - 2 * t);
          // The arc is highest halfway, 80 above the straight course, and zero at both ends, so
          // the flight still meets the score.
          const glm::vec2 lift = glm::vec2(0, 80) * std::sin(kPi * t);
          Place(q, q.from + (q.to - q.from) * e + lift, 1.2f - 0.4f * t, FadeAfter(t, 0.85f));
        },
        [this](Piece& q) {
          target_ += q.value;
          // Set after the target has grown, to close the whole gap in 0.35 s: 35 missing points
          // give 100 per second. The least rate of 12 keeps small gaps from crawling.
          countRate_ = std::max(12.0f, static_cast<float>(target_ - shown) / 0.35f);
        });
  for (auto& p : sparks)
    run(
        p,
        [this](Piece& q, float t) {
          Place(q, q.from + (q.to - q.from) * OutCubic(t), 1 - 0.7f * t, FadeAfter(t, 0.4f));
        },
        nothing);
  run(
      flash, [this](Piece& q, float t) { Place(q, q.from, 1 + 0.08f * t, 0.9f * (1 - t)); }, nothing);
  if (punchAge_ >= 0 && camera_) {
    punchAge_ += dt;
    // The stored view is written back exactly at the end, so repeated punches leave no drift.
    // Halfway through, a base of 60 and a punch of 2.6 give 57.4.
    if (punchAge_ >= kPunchLife) {
      camera_->fieldOfView = baseFov_;
      punchAge_ = -1;
    } else {
      camera_->fieldOfView = baseFov_ - punchSize_ * std::sin(kPi * punchAge_ / kPunchLife);
    }
  }
  if (shown < target_) {
    // Keeps the fraction between frames: 1.6 shows 1 and carries 0.6, so slow rates still advance
    // at high frame rates. The carry is cleared once the count has caught up.
    countCarry_ += countRate_ * dt;
    const int step = static_cast<int>(countCarry_);
    if (step > 0) {
      countCarry_ -= static_cast<float>(step);
      SetShown(std::min(target_, shown + step));
    }
  } else {
    countCarry_ = 0;
  }
}

// [Placement] ---------------------------------------------------------------------------------

bool LandingFeedback::FloorOnScreen(glm::vec2& center, glm::vec2& size) const {
  auto* stack = FloorManager::Instance();
  auto* mover = CamerMove::Instance();
  const Camera* camera = mover ? mover->gameObject().GetComponent<Camera>() : nullptr;
  if (!stack || !camera || stack->floorList.empty()) return false;
  const FloorInfo& top = stack->floorList.back();
  if (!top._obj) return false;
  auto project = [&](glm::vec3 world) { return ToLayer(glm::vec2(camera->WorldToScreenPoint(world))); };
  center = project(top._obj->transform().position());
  size = glm::vec2(200, 100);
  if (top._leftPos && top._rightPos)
    size.x = std::fabs(project(top._rightPos->position()).x - project(top._leftPos->position()).x);
  if (top._topPos && top._endPos)
    size.y = std::fabs(project(top._topPos->position()).y - project(top._endPos->position()).y);
  return true;
}

// Turns screen pixels into the layer's units: at a canvas scale of 1.5, 1080 pixels become 720. A
// scale of zero or less leaves them unchanged.
glm::vec2 LandingFeedback::ToLayer(glm::vec2 pixel) const {
  const Canvas* canvas = layer ? layer->canvas() : nullptr;
  const float scale = canvas ? canvas->scaleFactor() : 1;
  return scale > 0 ? pixel / scale : pixel;
}

glm::vec2 LandingFeedback::CenterOf(const RectTransform& rect) const {
  return ToLayer(rect.ScreenCenter());
}

void LandingFeedback::Place(Piece& p, glm::vec2 at, float scale, float alpha) {
  if (!p.rect) return;
  p.rect->anchoredPosition = at;
  p.rect->transform().SetLocalScale(glm::vec3(scale * p.size));
  SetAlpha(p, alpha);
}

// Changes number and text together; writing `shown` directly would leave the old figure on screen.
void LandingFeedback::SetShown(int value) {
  shown = value;
  if (shownScore) shownScore->SetText(std::to_string(value));
}

void LandingFeedback::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, shown, lastGrade, lastWord, newBest);
  out.Field("bestShown", bestShown_);
}
