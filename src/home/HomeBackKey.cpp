/*
 * Clicks at most one button per Esc press: the one from aboveAll if it can be pressed, otherwise
 * the first pressable entry.
 */
#include "home/HomeBackKey.h"

#include "platform/Input.h"

using namespace ostrel;

void HomeBackKey::OnUpdate() {
  if (!Input::GetKeyDown("escape")) return;
  const auto pressable = [](const Button* b) { return b && b->isActiveAndEnabled() && b->interactable; };
  if (Button* top = aboveAll ? aboveAll() : nullptr; pressable(top)) {
    top->Click();
    return;
  }
  for (const Ref<Button>& b : buttons)
    if (pressable(b.get())) {
      // Stops at the first match, or one press would close stacked dialogs together.
      b->Click();
      return;
    }
}

void HomeBackKey::Describe(FieldWriter& out) const {
  Json list = Json::MakeArray();
  for (const auto& b : buttons) list.Push(b ? Json(b->gameObject().Path()) : Json(nullptr));
  out.Field("buttons", std::move(list));
}
