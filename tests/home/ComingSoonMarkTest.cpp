// The "Coming soon" signs over the districts that never open, decided by the street table.
#include "HomeWorld.h"
#include "data/Global.h"
#include "home/ComingSoonMark.h"

namespace ostrel::test {
namespace {

class ComingSoonMarkTest : public HomeWorld {
 protected:
  bool SignShown(int district) {
    return Active("Canvas/HomeMarks/ComingSoon" + std::to_string(district) + "/Sign");
  }
};

TEST_F(ComingSoonMarkTest, OnlyDistrictsWithoutAnUnlockCarryTheSign) {
  const struct {
    int district;
    bool never;
  } cases[] = {{1, false}, {2, false}, {3, false}, {4, true}, {5, true}, {6, false}};
  for (const auto& c : cases) EXPECT_EQ(ComingSoonMark::NeverOpens(c.district), c.never) << c.district;
  EXPECT_TRUE(SignShown(4));
  EXPECT_TRUE(SignShown(5));
}

TEST_F(ComingSoonMarkTest, ADistrictGivenAnUnlockLosesItsSignWhenTheHomeViewShowsAgain) {
  Global::Instance().StreetDataList[4].unlockPopulation = 5000;
  SceneObject& marks = FindObject("Canvas/HomeMarks");
  marks.SetActive(false);  // as while a tower is stacked
  marks.SetActive(true);
  EXPECT_TRUE(SignShown(4));
  EXPECT_FALSE(SignShown(5));
}

}  // namespace
}  // namespace ostrel::test
