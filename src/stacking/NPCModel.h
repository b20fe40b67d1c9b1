#pragma once
// One crowd figure: appears near a new floor, walks into it and vanishes with a small effect.
// Figures keep to the ground their parent stands on: each grows in on the ground below its drawn
// spot and walks upright to the foot of the tower under its floor, never through the air.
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
  float groundY = 0;  // world height of the ground the figure walks on

 private:
  // Where the figure walks: the target floor's foot on the ground.
  glm::vec3 WalkTarget() const;
  void ShrinkAway();
  ostrel::Routine VanishAfterEffect();
};
