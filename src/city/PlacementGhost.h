#pragma once
// The ghost footprint of the tower in hand on the cell it would take: the cell under the pointer
// when it points at the current district, else the cell the tower hovers over; green where the
// colour rule lets the tower stand, red where it does not. It only looks; taps go on as before.
// A rim round the current district's lot tells which district the tower belongs to where, seen
// from the district view, the hovering tower rises over the road and the district behind.
#include "city/AreaItem.h"
#include "platform/Scene.h"

class PlacementGhost : public ostrel::Component {
 public:
  // The type (1 to 4) of the tower in hand; 0 when none is in hand.
  static int TypeInHand();

  void OnLateUpdate() override;
  std::string_view TypeName() const override { return "PlacementGhost"; }
  void Describe(ostrel::FieldWriter& out) const override;

  ostrel::Ref<ostrel::SceneObject> valid;    // the green footprint
  ostrel::Ref<ostrel::SceneObject> invalid;  // the red one
  ostrel::Ref<ostrel::Transform> tie;        // the thin line up to the hovering tower
  ostrel::Ref<ostrel::Transform> outline;    // a unit square frame, stretched over the district

  // Read by the dump and the tests.
  ostrel::Ref<AreaItem> cell;
  bool accepts = false;

 private:
  AreaItem* CellUnderPointer() const;
  void FrameDistrict();
  void Hide();

  int framed = 0;  // the district the outline was last fitted to
};
