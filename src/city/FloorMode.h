#pragma once
// On every city tower model: its two material sets. The fading set shares the city's fading
// materials, so a standing tower fades with the city while another one is being placed.
#include <memory>
#include <vector>

#include "platform/Material.h"
#include "platform/RecycledMemory.h"
#include "platform/Scene.h"

class FloorMode : public ostrel::Component {
 public:
  void OnCreate() override { SetMatAlpha(); }
  void SetMatNormal();
  void SetMatAlpha();
  std::string_view TypeName() const override { return "FloorMode"; }
  void Describe(ostrel::FieldWriter& out) const override;

  // Recycled: every tower taken in hand makes a model with both sets.
  ostrel::RecycledVector<std::shared_ptr<ostrel::Material>> MatNormal;
  ostrel::RecycledVector<std::shared_ptr<ostrel::Material>> MatAlpha;
};
