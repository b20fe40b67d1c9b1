// The child lists, the root list and the object list keep their order and their places through
// destruction in bulk, reparenting and reordering, however the destroyed leave them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {
class HierarchyListsTest : public WorldFixture {};

std::vector<std::string> g_listLog;

// Notes its object's name when destroyed and when freed, and what the parent lists then.
class Witness : public Component {
 public:
  ~Witness() override { g_listLog.push_back("free " + gameObject().name()); }
  void OnDestroy() override {
    std::string line = "destroy " + gameObject().name() + ":";
    if (Transform* p = transform().parent())
      for (Transform* c : p->children()) line += " " + c->gameObject().name();
    g_listLog.push_back(line);
  }
  std::string_view TypeName() const override { return "Witness"; }
};

std::vector<std::string> ChildNames(const Transform& t) {
  std::vector<std::string> names;
  for (int i = 0; i < t.childCount(); ++i) {
    Transform* c = t.GetChild(i);
    EXPECT_EQ(c->GetSiblingIndex(), i) << c->gameObject().name();
    names.push_back(c->gameObject().name());
  }
  EXPECT_EQ(t.children().size(), names.size());
  return names;
}

std::vector<std::string> RootNames() {
  std::vector<std::string> names;
  for (SceneObject* r : RootObjects()) names.push_back(r->name());
  return names;
}

using Names = std::vector<std::string>;
}  // namespace

// Each case builds children c0..c5 under one parent, changes them, and reads the list back;
// a second change after the first one's frame meets the list as the first left it.
TEST_F(HierarchyListsTest, ChildListsKeepOrderAndPlacesThroughDestroysAndMoves) {
  struct Case {
    const char* name;
    std::function<void(std::vector<SceneObject*>&, SceneObject& parent, SceneObject& other)> change;
    Names expected;
  };
  const std::vector<Case> cases = {
      {"front ones destroyed",
       [](auto& c, auto&, auto&) {
         Destroy(c[0]);
         Destroy(c[1]);
       },
       {"c2", "c3", "c4", "c5"}},
      {"middle and last destroyed",
       [](auto& c, auto&, auto&) {
         Destroy(c[2]);
         Destroy(c[5]);
       },
       {"c0", "c1", "c3", "c4"}},
      {"moved away and back joins at the end",
       [](auto& c, auto& parent, SceneObject& other) {
         c[1]->transform().SetParent(&other.transform());
         Destroy(c[0]);
         c[1]->transform().SetParent(&parent.transform());
       },
       {"c2", "c3", "c4", "c5", "c1"}},
      {"reordered after a hole",
       [](auto& c, auto&, auto&) {
         c[1]->transform().SetParent(nullptr);
         c[5]->transform().SetSiblingIndex(0);
         c[2]->transform().SetAsLastSibling();
       },
       {"c5", "c0", "c3", "c4", "c2"}},
      {"every child destroyed",
       [](auto& c, auto&, auto&) {
         for (SceneObject* o : c) Destroy(o);
       },
       {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    World::Reset();
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& other = SceneObject::Create("other");
    std::vector<SceneObject*> c;
    for (int i = 0; i < 6; ++i)
      c.push_back(&SceneObject::Create("c" + std::to_string(i), &parent.transform()));
    k.change(c, parent, other);
    Step();
    EXPECT_EQ(ChildNames(parent.transform()), k.expected);

    // The list as the frame left it takes the next changes in the right places.
    SceneObject& late = SceneObject::Create("late", &parent.transform());
    late.transform().SetSiblingIndex(0);
    Names after = k.expected;
    after.insert(after.begin(), "late");
    EXPECT_EQ(ChildNames(parent.transform()), after);
    if (after.size() > 2) {
      Destroy(&parent.transform().GetChild(1)->gameObject());
      Step();
      after.erase(after.begin() + 1);
      EXPECT_EQ(ChildNames(parent.transform()), after);
    }
  }
}

// Floors of a stack destroyed front first, as clearing a tower does: each one's destroy handler
// already sees the floors that went before it gone, and they are freed in creation order, not in
// the order they were queued.
TEST_F(HierarchyListsTest, DestroyHandlersSeeEarlierSiblingsGoneAndObjectsFreeInCreationOrder) {
  SceneObject& stack = SceneObject::Create("stack");
  SceneObject& f1 = SceneObject::Create("f1");  // made before f0, put under the stack later
  SceneObject& f0 = SceneObject::Create("f0", &stack.transform());
  f1.transform().SetParent(&stack.transform());
  SceneObject& f2 = SceneObject::Create("f2", &stack.transform());
  for (SceneObject* f : {&f0, &f1, &f2}) f->AddComponent<Witness>();
  Step();
  g_listLog.clear();

  Destroy(&f0);
  Destroy(&f1);
  Destroy(&f2);
  Step();
  EXPECT_EQ(g_listLog, (Names{"destroy f0: f0 f1 f2", "destroy f1: f1 f2", "destroy f2: f2", "free f1",
                              "free f0", "free f2"}));
  EXPECT_EQ(stack.transform().childCount(), 0);
}

// Destroying most of a world closes the object list's holes; objects made and destroyed after
// that still free in creation order, and the root list keeps its order throughout.
TEST_F(HierarchyListsTest, ObjectAndRootListsKeepCreationOrderAcrossManyFrees) {
  std::vector<SceneObject*> roots;
  for (int i = 0; i < 8; ++i) {
    roots.push_back(&SceneObject::Create("r" + std::to_string(i)));
    roots.back()->AddComponent<Witness>();
    SceneObject::Create("child", &roots.back()->transform());  // a root for a moment
  }
  for (int i : {1, 2, 4, 5, 6}) Destroy(roots[i]);
  Step();
  EXPECT_EQ(RootNames(), (Names{"r0", "r3", "r7"}));

  SceneObject& late = SceneObject::Create("late");
  late.AddComponent<Witness>();
  roots[0]->transform().SetParent(&roots[7]->transform());
  EXPECT_EQ(RootNames(), (Names{"r3", "r7", "late"}));
  roots[0]->transform().SetParent(nullptr);
  EXPECT_EQ(RootNames(), (Names{"r3", "r7", "late", "r0"}));
  EXPECT_EQ(&FindObject("r0"), roots[0]);

  g_listLog.clear();
  for (SceneObject* o : {&late, roots[7], roots[3], roots[0]}) Destroy(o);
  Step();
  EXPECT_EQ(g_listLog, (Names{"destroy late:", "destroy r7:", "destroy r3:", "destroy r0:", "free r0",
                              "free r3", "free r7", "free late"}));
  EXPECT_TRUE(RootNames().empty());
}

// A component destroyed on its own after other objects went (and the component list closed up)
// leaves its neighbours in every pass.
TEST_F(HierarchyListsTest, AComponentDestroyedAfterTheListClosedUpLeavesItsNeighboursRunning) {
  struct Counter : Component {
    int updates = 0;
    void OnUpdate() override { ++updates; }
    std::string_view TypeName() const override { return "Counter"; }
  };
  SceneObject& gone = SceneObject::Create("gone");
  gone.AddComponent<Counter>();
  SceneObject& keep = SceneObject::Create("keep");
  Counter& first = keep.AddComponent<Counter>();
  Counter& doomed = keep.AddComponent<Counter>();
  Counter& last = keep.AddComponent<Counter>();
  Step();
  Destroy(&gone);
  Step();
  Destroy(&doomed);
  Step(2);
  EXPECT_EQ(keep.components().size(), 2u);
  EXPECT_EQ(first.updates, 4);
  EXPECT_EQ(last.updates, 4);
}

}  // namespace ostrel::test
