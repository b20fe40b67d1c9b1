/*
 * Watches for taps on the home view each frame and times out the note it shows. A tap is traced by
 * ray to a district's tag, the lock mark on screen decides whether it is locked, and Show takes
 * the wording from the street table and places the note.
 */
#include "home/LockedDistrictNote.h"

#include "data/Global.h"
#include "home/StartPanel.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "platform/Physics.h"

using namespace ostrel;

namespace {
constexpr const char* kDistrictTags[3] = {"Area01", "Area02", "Area03"};
}

std::string LockedDistrictNote::NoteFor(int id) {
  const auto& streets = Global::Instance().StreetDataList;
  if (id < 0 || id >= std::ssize(streets) || !streets[id].isLock) return {};
  return "Reach " + std::to_string(streets[id].unlockPopulation) + " people";
}

void LockedDistrictNote::OnUpdate() {
  if (left > 0) {
    left -= Time::deltaTime();
    if (left <= 0 && note) note->gameObject().SetActive(false);
  }
  if (!home || !Input::GetMouseButtonDown(0) || home->isClickButton || !home->setCamera) return;
  if (!home->gameObject().activeInHierarchy() || UI::IsPointerOverUI()) return;
  RaycastHit hit;
  const glm::vec2 pointer = Input::mousePosition();
  if (!Physics::Raycast(home->setCamera->ScreenPointToRay(pointer), hit) || !hit.gameObject()) return;
  for (int id = 0; id < 3; ++id) {
    if (!hit.gameObject()->CompareTag(kDistrictTags[id])) continue;
    // Being locked also proves that locks[id] exists, which the mark lookup below relies on.
    const bool locked = id < std::ssize(home->locks) && home->locks[id] && home->locks[id]->activeSelf();
    if (!locked) return;
    const Canvas* canvas = note ? note->canvas() : nullptr;
    // Pointer and screenRect are in screen pixels, the note's position in canvas units: at scale
    // 2, pixel 600 becomes 300.
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Under the district's lock and its tag, which stay in sight; by the tap when there is none.
    const auto* mark = home->locks[id]->GetComponent<RectTransform>();
    // Half the note's height plus a gap of 20: a note 100 high is centred 70 under the mark.
    const float below = note ? note->sizeDelta.y * 0.5f + 20 : 0;
    Show(id, mark ? glm::vec2(mark->screenRect().center().x, mark->screenRect().min.y) / scale -
                        glm::vec2(0, below)
                  : pointer / scale + glm::vec2(0, 150));
    return;
  }
}

void LockedDistrictNote::Show(int id, glm::vec2 at) {
  const std::string line = NoteFor(id);
  if (line.empty() || !note) return;
  if (text) text->SetText(line);
  // Wholly on screen whatever side of it the district lies.
  const RectTransform* area = note->parentRect();
  const glm::vec2 screen = area ? area->rect().size() : glm::vec2(1080, 1920);
  const glm::vec2 half = note->sizeDelta * 0.5f + glm::vec2(20);
  // A note 400 wide on a 1080 wide area keeps its centre between 220 and 860. The inner max keeps
  // the upper bound from falling below the lower one when the note is larger than the area.
  note->anchoredPosition = glm::clamp(at, half, glm::max(half, screen - half));
  note->gameObject().SetActive(true);
  left = kShowSeconds;
}

void LockedDistrictNote::Describe(FieldWriter& out) const {
  out.Field("shown", note && note->gameObject().activeSelf());
  out.Field("text", text ? text->text() : std::string());
}
