/*
 * Starts the same SetInfo routine as a tap on the island, so both ways in share one flight.
 */
#include "home/HomeHint.h"

using namespace ostrel;

int HomeHint::FirstOpenDistrict(const StartPanel& home) {
  // A missing lock mark counts as open, as it does in SetInfo.
  for (int id = 0; id < std::ssize(home.locks); ++id)
    if (!home.locks[id] || !home.locks[id]->activeSelf()) return id;
  return -1;
}

void HomeHint::OnClick() {
  if (!home || home->isClickButton || !home->gameObject().activeInHierarchy()) return;
  const int id = FirstOpenDistrict(*home);
  if (id >= 0) StartRoutine(*home, home->SetInfo(id));
}

void HomeHint::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, home);
}
