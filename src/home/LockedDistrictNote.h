#pragma once
// A tap on a locked district of the home view says what opens it ("Reach 450 people"), from the
// district's unlock population. The tap itself still does what it always did (nothing).
#include <string>

#include "platform/UI.h"

class StartPanel;

class LockedDistrictNote : public ostrel::Component {
 public:
  static constexpr float kShowSeconds = 2.2f;

  // The note for district index `id` (0-based) of the street table; "" when it is open or unknown.
  static std::string NoteFor(int id);

  void OnUpdate() override;
  // Shows the note of district `id` at a canvas position.
  void Show(int id, glm::vec2 at);
  std::string_view TypeName() const override { return "LockedDistrictNote"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<StartPanel> home;
  ostrel::Ref<ostrel::RectTransform> note;
  ostrel::Ref<ostrel::Text> text;
  float left = 0;
};
