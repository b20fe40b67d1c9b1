// The crowd: one to four figures per landing by its grade; they walk in and vanish on their own.
#include <gtest/gtest.h>

#include "StackingWorld.h"
#include "platform/Physics.h"
#include "stacking/NPCModel.h"

namespace ostrel::test {
namespace {

std::vector<NPCModel*> Figures() {
  std::vector<NPCModel*> all;
  for (SceneObject* root : RootObjects())
    for (NPCModel* n : root->GetComponentsInChildren<NPCModel>(true))
      if (!n->gameObject().destroyQueued()) all.push_back(n);
  return all;
}

class CrowdTest : public StackingWorld {
 protected:
  void SetUp() override {
    tune = [](FloorManager& s) { AddCrowd(s); };
    StackingWorld::SetUp();
  }
};

TEST_F(CrowdTest, EachGradeBringsItsNumberOfFiguresWhoWalkInAndVanish) {
  StartGame(20);
  ASSERT_TRUE(WaitForHangingFloor());
  DropAndSettle(0);
  EXPECT_TRUE(Figures().empty());  // none for the ground floor
  struct Case {
    float offset;
    size_t figures;
  };
  for (Case c : {Case{0.0f, 4}, Case{0.14f, 3}, Case{-0.22f, 2}, Case{0.4f, 1}}) {
    ASSERT_TRUE(WaitForHangingFloor());
    size_t floors = stack->floorList.size();
    DropAt(c.offset);
    for (int i = 0; i < 120 && stack->floorList.size() == floors; ++i) Step();
    std::vector<NPCModel*> crowd = Figures();
    ASSERT_EQ(crowd.size(), c.figures) << "offset " << c.offset;
    for (NPCModel* n : crowd) {
      EXPECT_TRUE(n->isMove);
      glm::vec3 d = n->transform().position() - stack->_firstFloor._obj->transform().position();
      // Whole units off the floor's root: 0 to 11 sideways, 0 to 7 up, 6 or 7 behind.
      EXPECT_LE(std::abs(d.x), 11.01f);
      EXPECT_GE(d.z, 5.9f);
    }
    for (int i = 0; i < 60 * 12 && !Figures().empty(); ++i) Step();
    EXPECT_TRUE(Figures().empty()) << "figures stayed after offset " << c.offset;
  }
}

}  // namespace
}  // namespace ostrel::test
