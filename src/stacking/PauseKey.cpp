/*
 * Turns an Escape press into a click on the pause button or, failing that, the continue button;
 * one press never clicks both.
 */
#include "stacking/PauseKey.h"

#include "platform/Input.h"

using namespace ostrel;

namespace {
bool Pressable(const Ref<Button>& b) {
  return b && b->isActiveAndEnabled() && b->interactable;
}
}  // namespace

void PauseKey::OnUpdate() {
  if (!Input::GetKeyDown("escape")) return;
  if (Pressable(pauseButton))
    pauseButton->Click();
  else if (Pressable(continueButton))
    continueButton->Click();
}

void PauseKey::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, pauseButton, continueButton);
}
