#pragma once
// The guide's speech bubble: a dimmed background and a bubble that pops in with a text.
#include <string>

#include "platform/Scene.h"
#include "platform/UI.h"

class DialogTip : public ostrel::Component {
 public:
  void SetContent(std::string_view _content);
  void OnBtnOk();
  std::string_view TypeName() const override { return "DialogTip"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<ostrel::Text> content;
  ostrel::Ref<ostrel::Image> bg01;
  ostrel::Ref<ostrel::RectTransform> bg02;
};
