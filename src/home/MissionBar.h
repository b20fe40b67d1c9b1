#pragma once
// The mission card's reading of the next goal: "current / goal" on the bar and the mission's name
// under it, and a tap on the card opens a panel that tells what the mission asks. It reads the
// city and the missions and changes neither.
#include <string>

#include "platform/UI.h"

class MissionBar : public ostrel::Component {
 public:
  void OnCreate() override;
  void OnLateUpdate() override;
  void Open();
  void Close();
  std::string_view TypeName() const override { return "MissionBar"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<ostrel::Text> progressTxt;
  ostrel::Ref<ostrel::Text> nameTxt;
  ostrel::Ref<ostrel::SceneObject> panel;
  ostrel::Ref<ostrel::Text> panelName;
  ostrel::Ref<ostrel::Text> panelDescribe;
  ostrel::Ref<ostrel::Text> panelProgress;

  std::string progress;  // as shown

 private:
  void Refresh(bool force);
  const void* shownMission_ = nullptr;
  int shownCurrent_ = -1;
  std::string line_;  // the panel's lines as they are written
};
