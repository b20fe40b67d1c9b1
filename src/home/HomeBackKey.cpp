#include "home/HomeBackKey.h"

#include "platform/Input.h"

using namespace ostrel;

void HomeBackKey::OnUpdate() {
  if (!Input::GetKeyDown("escape")) return;
  for (const Ref<Button>& b : buttons)
    if (b && b->isActiveAndEnabled() && b->interactable) {
      b->Click();
      return;
    }
}

void HomeBackKey::Describe(FieldWriter& out) const {
  Json list = Json::MakeArray();
  for (const auto& b : buttons) list.Push(b ? Json(b->gameObject().Path()) : Json(nullptr));
  out.Field("buttons", std::move(list));
}
