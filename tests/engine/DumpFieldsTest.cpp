// Dump fields: a member listed through OSTREL_FIELDS is written under its own name, in order,
// whatever the spacing and line breaks of the list.
#include <gtest/gtest.h>

#include <string>

#include "platform/Json.h"
#include "platform/Scene.h"

namespace ostrel::test {
namespace {

struct Sample {
  int HP = 3;
  float _speed = 1.5f;
  bool isDown = true;
  std::string name = "crane";
  glm::vec3 _pos{1, 2, 3};
  Ref<SceneObject> _target;
  int last = 9;

  void Describe(FieldWriter& out) const {
    // clang-format off
    OSTREL_FIELDS(out, HP,
                  _speed,   isDown, name,
                  _pos, _target);
    // clang-format on
    OSTREL_FIELDS(out, last);
  }
};

TEST(DumpFields, EachMemberIsWrittenUnderItsOwnNameInOrder) {
  Json json = Json::MakeObject();
  FieldWriter writer(json);
  Sample().Describe(writer);
  EXPECT_EQ(json.Dump(),
            R"({"HP":3,"_speed":1.5,"isDown":true,"name":"crane","_pos":[1,2,3],"_target":null,"last":9})");
}

}  // namespace
}  // namespace ostrel::test
