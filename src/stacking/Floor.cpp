/*
 * Takes one floor from hanging on the crane, through a physics-driven fall, to a place in the
 * tower or a tumble out of it. Init measures the floor and stores the grading divisors, SetDown
 * hands it to the physics, and the first accepted contact freezes it and settles the outcome. A
 * miss goes to DestroyFloor, which passes on to the stack's removal routine; a landing goes
 * through AfterLanding, which raises camera and crane, and then into the stack's AddFloor.
 * Landings are measured against the stack's _firstFloor, its copy of the current top floor.
 */
#include "stacking/Floor.h"

#include <cmath>

#include "platform/App.h"
#include "platform/Tween.h"
#include "stacking/CamerMove.h"
#include "stacking/FloorGlow.h"
#include "stacking/FloorManager.h"
#include "stacking/JORVPlayerController.h"

using namespace ostrel;

void Floor::Init(const Prefab& goldenEffect, FloorType floorType, float combo01, float combo03) {
  if (goldenEffect) {
    SceneObject& glow = goldenEffect.Instantiate(&transform(), false);
    glow.transform().SetLocalPosition({0, 0, 0.34f});
    glow.transform().SetLocalEulerAngles(glm::vec3(0));
    if (_info._modelObj) FitFloorGlow(glow, *_info._modelObj);
    glow.SetActive(false);
    _info._goldEffect = &glow;
  }
  _info.floorType = floorType;
  // The markers are compared by local position, so each pair must share a parent for the distance
  // to mean anything. The order within a pair does not matter, and a missing marker leaves the
  // size at its default of 0.
  if (_info._leftPos && _info._rightPos)
    _info._width = std::fabs(_info._leftPos->localPosition().x - _info._rightPos->localPosition().x);
  if (_info._topPos && _info._endPos)
    _info._height = std::fabs(_info._topPos->localPosition().y - _info._endPos->localPosition().y);
  LandingDivisors d = LandingDivisors::From(combo01, combo03);
  _destroy = d._destroy;
  _score00 = d._score00;
  _score03 = d._score03;
  _score02 = d._score02;
}

void Floor::SetDown(float xAddForec) {
  if (_isDown) return;
  if (_info._lineObj) _info._lineObj->SetActive(false);
  _isDown = true;
  auto* stack = FloorManager::Instance();
  if (stack) transform().SetParent(&stack->transform(), true);
  if (_rigidbody) {
    _rigidbody->isKinematic = false;
    _rigidbody->useGravity = true;
    // Physics may only move the floor within the picture plane and never turn it; the tween below
    // does the levelling.
    _rigidbody->constraints = Rigidbody::FreezePositionZ | Rigidbody::FreezeRotation;
  }
  Tweens::Rotate(transform(), glm::vec3(0), 0.3f);
  float limit = stack ? stack->limitForceXValue : 20;
  float c = (stack ? stack->addForceXValue : 80) * xAddForec;
  // The push is the negated product, capped at the limit. With the fallback values 80 and 20, a
  // step of 0.1 gives 8 and a push of -8, while a step of 0.5 gives 40 and is cut to -20.
  float side = std::fabs(c) >= limit ? (c > 0 ? -limit : limit) : -c;
  if (Log::IsDevelopmentBuild()) Log::Dev("floor drop sideways force " + std::to_string(side));
  if (_rigidbody) _rigidbody->AddForce({side, -(stack ? stack->addForceYValue : 100), 0}, ForceMode::Force);
}

void Floor::Freeze() {
  if (!_rigidbody) return;
  _rigidbody->isKinematic = true;
  _rigidbody->useGravity = false;
}

void Floor::OnContactEnter(const Contact& contact) {
  // Only the first touch decides; later touches while frozen or sliding away change nothing.
  if (_decided || !_isDown) return;
  SceneObject& other = contact.gameObject();
  const bool box = other.CompareTag("Box");
  if (!box && !other.CompareTag("Floor")) return;
  _decided = true;
  // Freezing comes before any measuring, so the pose that is graded is the pose at the touch.
  Freeze();
  auto* stack = FloorManager::Instance();
  auto* crane = JORVPlayerController::Instance();
  if (!stack) return;
  const int count = std::ssize(stack->floorList);
  // Only the first floor may rest on the ground. Once a tower stands, touching the box means the
  // tower was missed, and the floor goes at once without a tumble.
  if (box && count > 0) {
    StartRoutine(*this, DestroyFloor(FloorDir::None, 0));
    return;
  }
  FloorAnimType anim = FloorAnimType::None;
  bool left = false;
  int grade = 0;
  float widthP = 1;
  if (!box && count > 0) {
    const FloorInfo& top = stack->_firstFloor;
    if (!top._obj || !top._leftPos || !top._rightPos || !top._topPos || !_info._leftPos || !_info._rightPos ||
        !_info._endPos) {
      Log::Error("a floor lacks its markers; the landing counts as a miss");
      StartRoutine(*this, DestroyFloor(FloorDir::Right, 0.2f));
      return;
    }
    const float e = top._obj->transform().InverseTransformPoint(transform().position()).x;
    transform().SetParent(&stack->transform(), true);
    float h;
    if (e >= 0) {
      // Measures the overlap from the top floor's edge to this floor's opposite edge. With both
      // floors 2 wide, unscaled and level, an offset e of 0.5 puts this left edge 1.5 inside the
      // right edge, so h is -1.5 and widthP becomes 0.75.
      h = top._rightPos->InverseTransformPoint(_info._leftPos->position()).x;
      _info.isDestroyR = true;
    } else {
      h = _info._rightPos->InverseTransformPoint(top._leftPos->position()).x;
      _info.isDestroyR = false;
    }
    if (_info._endPos->position().y < top._topPos->position().y - 0.5f) {
      // Hit the side of the top floor rather than its top face.
      StartRoutine(*this, DestroyFloor(e > 0 ? FloorDir::Right : FloorDir::Left, 0.2f));
      return;
    }
    const float W = top._width;
    const float m = std::fabs(e);
    grade = LandingGrade(divisors(), m, W);
    if (grade < 0) {
      StartRoutine(*this, DestroyFloor(e >= 0 ? FloorDir::Right : FloorDir::Left, 0.2f));
      return;
    }
    widthP = W != 0 ? std::fabs(h) / W : 0.0f;
    if (grade == 0) {
      // DestroyFloorAnim reads this mark after a later miss: marked floors can be knocked off,
      // while a perfect one stays and shields those below. The side set above decides which way
      // the floor would tip.
      _info.isDestroy = true;
      if (crane) crane->SetCombo(crane->Combo() + 1);
      anim = FloorAnimType::Rotate;
      left = e < 0;
    } else if (grade == 3) {
      _info.isDestroy = false;
      if (crane) {
        crane->SetPerfectCombo(crane->PerfectCombo() + 1);
        crane->SetCombo(crane->Combo() + 1);
        crane->perfectComboCount += 1;
      }
      anim = FloorAnimType::Combo;
    } else {
      _info.isDestroy = true;
      if (crane) crane->SetCombo(crane->Combo() + 1);
    }
  }
  if (grade != 3 || count == 0) {
    if (_info._endPos)
      stack->PlayEffect01(_info._endPos->position(), FloorManager::EffectType::FloorEffect, 1.0f);
  }
  if (crane) crane->SetPlayerStateByFloor(0);
  // Runs before AddFloor, so the stack's IsLast2Floor is asked while this floor is not yet
  // counted.
  AfterLanding(count == 0);
  if (crane && crane->IsComboTime() && _info._goldEffect) _info._goldEffect->SetActive(true);
  stack->AddFloor(_info, anim, left, grade, widthP);
}

void Floor::AfterLanding(bool groundFloor) {
  auto* crane = JORVPlayerController::Instance();
  auto* camera = CamerMove::Instance();
  // The crane's move finishes later, when this component may already be gone, so the callback
  // holds a checked handle instead of this.
  Ref<Floor> self(this);
  const float h = _info._height;
  // The floor object stays in the stack; only its landing logic goes once the crane is up.
  auto next = [self] {
    if (auto* stack = FloorManager::Instance()) stack->CreateFloor();
    if (self) Destroy(self.get());
  };
  if (groundFloor) {
    auto rise = [h, next] {
      if (auto* c = JORVPlayerController::Instance())
        c->MoveY(h, 1, next);
      else
        next();
    };
    if (camera)
      Tweens::ShakePosition(camera->transform(), 0.3f, {1, 0.5f, 0}, 10, 90, false, true).OnComplete(rise);
    else
      rise();
    return;
  }
  if (camera) camera->MoveY(h, 0.4f);
  auto* stack = FloorManager::Instance();
  if (!crane) {
    next();
  } else if (stack && stack->IsLast2Floor()) {
    crane->SetPlayerStateByFloor(1);
    // Twice the height in twice the time keeps the crane at its usual speed, while the camera
    // still rises by one floor.
    crane->MoveY(2 * h, 0.8f, next);
  } else {
    crane->MoveY(h, 0.4f, next);
  }
}

Routine Floor::DestroyFloor(FloorDir dirValue, float animTime) {
  if (auto* stack = FloorManager::Instance()) stack->landingGrades.push_back(-1);
  if (_collider) _collider->isTrigger = true;
  if (dirValue == FloorDir::Left || dirValue == FloorDir::Right) {
    const bool right = dirValue == FloorDir::Right;
    Transform& t = transform();
    Tweens::Move(t, t.position() + (right ? glm::vec3(2, -2, 0) : glm::vec3(-2, -2, 0)), animTime)
        .SetEase(Ease::Linear);
    Tweens::Rotate(t, right ? glm::vec3(0, 0, -45) : glm::vec3(0, 0, 45), animTime).SetEase(Ease::Linear);
    co_await WaitSeconds(animTime);
  }
  // The removal routine is started on the stack because this object, and with it any routine of
  // its own, goes on the next line.
  if (auto* stack = FloorManager::Instance()) StartRoutine(*stack, stack->DestroyFloorAnim(3, animTime));
  Destroy(&gameObject());
}

void Floor::Describe(FieldWriter& out) const {
  out.Record("_info", [&](FieldWriter& w) { _info.Describe(w); });
  OSTREL_FIELDS(out, _rigidbody, _collider, _destroy, _score00, _score03, _score02, _isDown);
}
