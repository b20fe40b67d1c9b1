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

void MissionBar::OnCreate() {
  // The next missions' names and goals first show in play.
  line_.reserve(kLongestTableText);
  progress.reserve(kLongestTableText);
  for (Text* t :
       {progressTxt.get(), nameTxt.get(), panelName.get(), panelDescribe.get(), panelProgress.get()})
    if (t) t->Reserve(kLongestTableText);
}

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
  const std::string_view name =
      goal.mission ? std::string_view(goal.mission->missionName) : "Every mission done";
  if (nameTxt) nameTxt->SetText(name);
  if (panelName) panelName->SetText(name);
  // The mission's own text tells what it brings once done; before that the panel says what it takes.
  // Both lines are written into one kept buffer.
  line_.clear();
  if (goal.mission) {
    line_ += "Reach ";
    line_ += std::to_string(goal.goal);
    line_ += " people to complete it";
  }
  if (panelDescribe) panelDescribe->SetText(line_);
  line_.clear();
  if (goal.mission) {
    line_ += "People: ";
    line_ += progress;
  }
  if (panelProgress) panelProgress->SetText(line_);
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
