#include "stacking/DropPredictor.h"

#include <algorithm>
#include <cmath>

#include "data/Global.h"
#include "flow/Z_GameManager.h"
#include "platform/App.h"
#include "platform/Physics.h"
#include "stacking/Floor.h"
#include "stacking/FloorManager.h"
#include "stacking/JORVPlayerController.h"
#include "stacking/SwayForecast.h"

using namespace ostrel;

namespace {
constexpr float kStep = 0.02f;  // the physics step
constexpr int kMaxSteps = 500;
}  // namespace

bool DropPredictor::CanDrop() {
  auto* game = Z_GameManager::Instance();
  auto* crane = JORVPlayerController::Instance();
  auto* stack = FloorManager::Instance();
  return game && crane && stack && game->_gameState == GameState::Playing && crane->isClick() &&
         stack->_currentFloor && !stack->_currentFloor->_isDown;
}

namespace {
// The top face of the floor below, where the falling floor's bottom meets it.
struct Surface {
  bool flat = true;  // the ground: a level plane at `y`
  float y = 0;
  glm::vec3 left{0}, right{0};  // the top face's corners

  static Surface Ground(float y) { return {true, y}; }
  static Surface Top(glm::vec3 position, glm::quat rotation, const FloorInfo& top) {
    Surface s;
    s.flat = false;
    s.left = position + rotation * glm::vec3(-top._width * 0.5f, top._height * 0.5f, 0);
    s.right = position + rotation * glm::vec3(top._width * 0.5f, top._height * 0.5f, 0);
    s.y = (position + rotation * glm::vec3(0, top._height * 0.5f, 0)).y;
    return s;
  }
  // The highest point of the face under a floor spanning x +- halfWidth: a tilted top meets it
  // early; a floor beside the face meets the height of its centre.
  float Under(float x, float halfWidth) const {
    if (flat) return y;
    const glm::vec3& a = left;
    const glm::vec3& b = right;
    const float lo = std::max(std::min(a.x, b.x), x - halfWidth);
    const float hi = std::min(std::max(a.x, b.x), x + halfWidth);
    auto faceY = [&](float at) {
      return std::fabs(b.x - a.x) < 1e-5f ? a.y : a.y + (b.y - a.y) * (at - a.x) / (b.x - a.x);
    };
    if (lo > hi) return y;
    return std::max(faceY(lo), faceY(hi));
  }
};

// The tallest tower the build tables ask for.
int MostFloors() {
  int most = 0;
  for (int table = 1; std::vector<BuildData>* levels = Global::Instance().BuildDataList(table); ++table)
    for (const BuildData& level : *levels) most = std::max(most, level.floorNum);
  return most;
}

// One forecast for the questions of one moment, up to `framesAhead` frames before a tap; its
// buffers stay for the next, with room for the longest fall onto the tallest tower.
SwayForecast& Forecast(float dt, int framesAhead) {
  static SwayForecast forecast;
  const FloorManager& stack = *FloorManager::Instance();
  const int fall = static_cast<int>(std::ceil((kMaxSteps + 2) * kStep / dt));
  forecast.Reserve(framesAhead + fall, std::max(MostFloors(), static_cast<int>(stack.floorList.size())));
  forecast.Reset(stack, dt);
  return forecast;
}

// The landing of a tap in the frame `swing` has reached.
DropPrediction Landing(SwayForecast& sway, JORVPlayerController::SwingForecast& swing) {
  DropPrediction result;
  const float dt = swing.dt;
  const int framesAhead = swing.framesAhead;
  auto* crane = JORVPlayerController::Instance();
  auto* stack = FloorManager::Instance();
  const Floor& floor = *stack->_currentFloor;
  const FloorInfo& info = floor._info;

  float step = 0;
  const glm::vec3 release = crane->HeadIn(swing, step);
  // The same push as the floor's drop: a velocity change for one physics step.
  float c = stack->addForceXValue * step;
  float side = std::fabs(c) >= stack->limitForceXValue
                   ? (c > 0 ? -stack->limitForceXValue : stack->limitForceXValue)
                   : -c;
  float mass = floor._rigidbody ? std::max(floor._rigidbody->mass, 1e-4f) : 1.0f;
  float vx = side / mass * kStep;
  float vy = -stack->addForceYValue / mass * kStep;
  const float g = Physics::gravity().y;

  const bool ground = stack->floorList.empty();
  const float halfHeight = info._height * 0.5f;
  const FloorInfo& top = stack->_firstFloor;
  const float width = ground ? (info._width > 0 ? info._width : 1) : (top._width > 0 ? top._width : 1);
  glm::vec3 topPos = stack->listPos ? stack->listPos->position() : glm::vec3(0);
  glm::quat topRot(1, 0, 0, 0);
  Surface surface = Surface::Ground(topPos.y);
  auto poseAt = [&](int frames) {
    if (ground) return;
    sway.TopPose(framesAhead - 1 + frames, topPos, topRot);
    surface = Surface::Top(topPos, topRot, top);
  };
  // Physics steps of the fall until the floor's bottom reaches the surface below.
  glm::vec3 p = release;
  int steps = 0;
  const float halfWidth = info._width * 0.5f;
  auto fall = [&] {
    p = release;
    float v = vy;
    for (steps = 1; steps <= kMaxSteps; ++steps) {
      v += g * kStep;
      p += glm::vec3(vx, v, 0) * kStep;
      if (p.y - halfHeight <= surface.Under(p.x, halfWidth)) break;
    }
    return static_cast<int>(std::ceil((steps + 1) * kStep / dt));
  };
  // The top floor sways during the fall: settle the touch frame against its pose then.
  poseAt(1);
  int frames = fall();
  for (int i = 0; i < 2; ++i) {
    poseAt(frames);
    int again = fall();
    if (again == frames) break;
    frames = again;
  }
  // The touch is reported after the step that finds the overlap; in that step friction carries
  // the floor along with the swaying top floor's surface.
  float surfaceVx = 0;
  if (!ground) {
    const glm::vec3 onTop = glm::inverse(topRot) * (p - topPos);
    glm::vec3 beforePos;
    glm::quat beforeRot;
    sway.TopPose(std::max(framesAhead - 2 + frames, 0), beforePos, beforeRot);
    surfaceVx = ((topPos + topRot * onTop).x - (beforePos + beforeRot * onTop).x) / dt;
  }
  p.x += surfaceVx * kStep;
  glm::vec3 local = glm::inverse(topRot) * (p - topPos);
  result.valid = steps <= kMaxSteps;
  result.offset = local.x / width;
  result.frames = frames;
  return result;
}
}  // namespace

DropPrediction DropPredictor::Predict(float dt, int framesAhead) {
  if (!CanDrop()) return {};
  auto* crane = JORVPlayerController::Instance();
  auto swing = crane->StartSwingForecast(dt);
  for (int k = 0; k < std::max(framesAhead, 1); ++k) crane->StepSwingForecast(swing);
  return Landing(Forecast(dt, std::max(framesAhead, 1)), swing);
}

int DropPredictor::FramesUntil(float offset, float dt, float tolerance, int maxFrames, float* error) {
  int best = 0;
  float bestError = 1e9f;
  if (!CanDrop()) {
    if (error) *error = bestError;
    return 0;
  }
  auto* crane = JORVPlayerController::Instance();
  SwayForecast& sway = Forecast(dt, maxFrames);
  auto swing = crane->StartSwingForecast(dt);
  for (int k = 1; k <= maxFrames; ++k) {
    crane->StepSwingForecast(swing);
    DropPrediction p = Landing(sway, swing);
    if (!p.valid) continue;
    float e = std::fabs(p.offset - offset);
    if (e < bestError) {
      bestError = e;
      best = k;
    }
    if (e <= tolerance) break;
  }
  if (error) *error = bestError;
  return best;
}

float DropPredictor::AimOffset(float skill) {
  skill = std::clamp(skill, 0.0f, 1.0f);
  // Exponential error around the centre: mean 0.43 at skill 0, 0.03 at skill 1.
  const float mean = 0.03f + (1 - skill) * 0.4f;
  float u = std::min(Random::Value(), 0.9999f);
  float error = -mean * std::log(1 - u);
  return Random::Range(0, 2) == 0 ? -error : error;
}
