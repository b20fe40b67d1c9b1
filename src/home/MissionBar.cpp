#include "home/MissionBar.h"

#include "city/MissionProgress.h"
#include "city/ResManager.h"
#include "data/Global.h"

using namespace ostrel;

namespace {
MissionGoal Goal() {
  auto* res = ResManager::Instance();
  return NextMissionGoal(Global::Instance().MissionDataList, res ? res->AllPopulation() : 0);
}
}  // namespace

void MissionBar::OnLateUpdate() {
  Refresh(false);
}

void MissionBar::Refresh(bool force) {
  const MissionGoal goal = Goal();
  if (!force && goal.mission == shownMission_ && goal.current == shownCurrent_) return;
  shownMission_ = goal.mission;
  shownCurrent_ = goal.current;
  FormatMissionProgress(goal, progress);
  if (progressTxt) progressTxt->SetText(progress);
  const std::string name = goal.mission ? goal.mission->missionName : std::string("Every mission done");
  if (nameTxt) nameTxt->SetText(name);
  if (panelName) panelName->SetText(name);
  // The mission's own text tells what it brings once done; before that the panel says what it takes.
  if (panelDescribe)
    panelDescribe->SetText(goal.mission ? "Reach " + std::to_string(goal.goal) + " people to complete it"
                                        : std::string());
  if (panelProgress) panelProgress->SetText(goal.mission ? "People: " + progress : std::string());
}

void MissionBar::Open() {
  Refresh(true);
  if (panel) panel->SetActive(true);
}

void MissionBar::Close() {
  if (panel) panel->SetActive(false);
}

void MissionBar::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, progress, panel);
}
