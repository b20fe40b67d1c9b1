/*
 * Writes a tower type's floor count and its growth into two texts, and hides the growth when there
 * is none.
 */
#include "city/TipBuild.h"

#include <string>

using namespace ostrel;

void TipBuild::SetTxt(int _towerNum, int _addNum) {
  if (towerNum) towerNum->SetText(std::to_string(_towerNum));
  if (!addNum) return;
  Transform* holder = addNum->transform().parent();
  // The number's parent is switched, so everything under it disappears together.
  if (holder) holder->gameObject().SetActive(_addNum > 0);
  if (_addNum > 0) addNum->SetText("+" + std::to_string(_addNum));
}

void TipBuild::Describe(FieldWriter& out) const {
  out.Field("towerNum", towerNum ? towerNum->text() : std::string());
  out.Field("addNum", addNum ? addNum->text() : std::string());
  Transform* holder = addNum ? addNum->transform().parent() : nullptr;
  out.Field("addShown", holder && holder->gameObject().activeSelf());
}
