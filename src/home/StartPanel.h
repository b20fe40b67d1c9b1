#pragma once
// The home screen controller. Only the sound switch lives here so far: the audio manager reads it.
#include "platform/Scene.h"

class StartPanel : public ostrel::Component {
 public:
  std::string_view TypeName() const override { return "StartPanel"; }
  void Describe(ostrel::FieldWriter& out) const override { out.Field("isSound", isSound); }

  bool isSound = true;
};
