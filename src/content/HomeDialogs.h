#pragma once
// The home screen's dialogs on their own canvas above every screen: the guide's bubble, the
// mission-complete panel, the settings panel with its switches and links, the erase-all-data
// confirmation and the consent panel. Each control calls the home screen component.
#include "home/StartPanel.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace ostrel {

// Builds the dialogs as children of `canvas` and sets the home screen's references to them.
void BuildHomeDialogs(Transform& canvas, StartPanel& home);

// Calls `fn` with the home panel when `button` is pressed, for as long as the panel lives.
template <class Fn>
void OnClick(Button& button, StartPanel& home, Fn fn) {
  Ref<StartPanel> target = &home;
  button.AddListener([target, fn] {
    if (target) fn(*target);
  });
}

}  // namespace ostrel
