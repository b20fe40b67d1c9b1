#pragma once
// One crowd figure: appears near a new floor, walks into it and vanishes with a small effect.
#include "platform/Routine.h"
#include "platform/Scene.h"

class NPCModel : public ostrel::Component {
 public:
  void SetInfo(const ostrel::Prefab& effect, glm::vec3 pos, ostrel::Transform& targetPos);

  void OnUpdate() override;
  void OnTriggerEnter(ostrel::Collider& other) override;
  std::string_view TypeName() const override { return "NPCModel"; }
  void Describe(ostrel::FieldWriter& out) const override;

  bool isMove = false;
  bool isEnd = false;
  ostrel::Ref<ostrel::Transform> _targetPos;
  ostrel::Ref<ostrel::SceneObject> _effect;

 private:
  void ShrinkAway();
  ostrel::Routine VanishAfterEffect();
};
