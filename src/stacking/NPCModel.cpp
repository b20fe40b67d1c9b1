#include "stacking/NPCModel.h"

#include "platform/App.h"
#include "platform/Physics.h"
#include "platform/Routine.h"
#include "platform/Tween.h"

using namespace ostrel;

void NPCModel::SetInfo(const Prefab& effect, glm::vec3 pos, Transform& targetPos) {
  if (effect) {
    SceneObject& copy = effect.Instantiate(&transform(), false);
    copy.transform().SetLocalPosition(glm::vec3(0));
    copy.transform().SetLocalEulerAngles(glm::vec3(0));
    copy.SetActive(false);
    _effect = &copy;
  }
  const glm::vec3 s = transform().localScale();
  transform().SetPosition(pos);
  isMove = true;
  _targetPos = &targetPos;
  transform().LookAt(targetPos.position());
  transform().SetLocalScale(glm::vec3(0));
  Tweens::Scale(transform(), s, 0.9f);
}

void NPCModel::OnUpdate() {
  if (!isMove) return;
  if (!_targetPos) {
    // The floor was knocked off before the figure arrived.
    isMove = false;
    ShrinkAway();
    return;
  }
  const glm::vec3 target = _targetPos->position();
  transform().LookAt(target);
  glm::vec3 d = (target - glm::vec3(0, 1, 0)) - transform().position();
  float len = glm::length(d);
  float step = Time::deltaTime() * 2.5f;
  if (len <= step) {
    // Reached the floor without its trigger firing (a floor without a collider): arrive anyway.
    transform().SetPosition(target - glm::vec3(0, 1, 0));
    isMove = false;
    isEnd = true;
    ShrinkAway();
    return;
  }
  transform().Translate(d / len * step);
}

void NPCModel::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Floor") || isEnd) return;
  isMove = false;
  isEnd = true;
  ShrinkAway();
}

void NPCModel::ShrinkAway() {
  Tweens::Kill(transform());
  Ref<NPCModel> self(this);
  Tweens::Scale(transform(), glm::vec3(0), 0.3f).OnComplete([self] {
    if (!self) return;
    if (self->gameObject().activeInHierarchy()) return void(StartRoutine(*self, self->VanishAfterEffect()));
    // The stacking view closed while the figure walked: no one sees the effect any more.
    if (self->_effect) Destroy(self->_effect.get());
    Destroy(&self->gameObject());
  });
}

Routine NPCModel::VanishAfterEffect() {
  Ref<SceneObject> effect = _effect;
  if (effect) {
    // Out from under the shrunk figure, or it would play at scale 0.
    effect->transform().SetParent(transform().parent(), true);
    effect->transform().SetLocalScale(glm::vec3(1));
    effect->SetActive(true);
  }
  co_await WaitSeconds(1);
  if (effect) Destroy(effect.get());
  Destroy(&gameObject());
}

void NPCModel::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, isMove, isEnd, _targetPos, _effect);
}
