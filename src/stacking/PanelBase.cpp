/*
 * Switches a screen's whole object on or off, with isShow making a repeated call do nothing.
 */
#include "stacking/PanelBase.h"

void PanelBase::Show() {
  if (isShow) return;
  isShow = true;
  gameObject().SetActive(true);
}

void PanelBase::Hide() {
  if (!isShow) return;
  isShow = false;
  gameObject().SetActive(false);
}

void PanelBase::Describe(ostrel::FieldWriter& out) const {
  OSTREL_FIELDS(out, isShow);
}
