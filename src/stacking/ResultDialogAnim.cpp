/*
 * Ties a result dialog's entrance and stars to the object being enabled and disabled. The stars
 * wait for the entrance's callback, which starts them as a routine on this component.
 */
#include "stacking/ResultDialogAnim.h"

#include "stacking/DialogEntrance.h"
#include "stacking/JORVPlayerController.h"

using namespace ostrel;

void ResultDialogAnim::OnEnable() {
  DialogEntrance::ResetStars(starList, starEffectList);
  Ref<ResultDialogAnim> self(this);
  DialogEntrance::Play(bg01.get(), bg02.get(), delay, [self] {
    // The callback may arrive after the component is gone or switched off, so both are checked
    // before a routine starts.
    if (!self || !self->isActiveAndEnabled()) return;
    const auto* crane = JORVPlayerController::Instance();
    StartRoutine(
        *self, DialogEntrance::ShowStars(self->starList, self->starEffectList, crane ? crane->_starNum : 0));
  });
}

void ResultDialogAnim::OnDisable() {
  DialogEntrance::Stop(bg01.get(), bg02.get());
  // Stars still appearing are cut short here; the next enable resets them and begins again.
  StopAllRoutines(*this);
}

void ResultDialogAnim::Describe(FieldWriter& out) const {
  OSTREL_FIELDS(out, bg01, bg02);
  out.Values("starList", [&] {
    std::vector<std::string> paths;
    // An empty reference is written as an empty string, so the dump keeps each star's position.
    for (const auto& s : starList) paths.push_back(s ? s->gameObject().Path() : std::string());
    return paths;
  }());
  out.Values("starEffectList", [&] {
    std::vector<std::string> paths;
    for (const auto& e : starEffectList) paths.push_back(e ? e->Path() : std::string());
    return paths;
  }());
  OSTREL_FIELDS(out, delay);
}
