/*
 * Builds small worlds of objects that carry logging components, advances them frame by frame and
 * compares the order of callbacks with an expected list. A Probe appends an entry to one shared
 * log from each callback it overrides, so a list shows both what ran and when. Objects are made
 * directly, by a scene builder or from a template, and Step then drives starts, updates, late
 * updates and end-of-frame destruction. Where set-up entries would get in the way, a test clears
 * the log before the frames it measures.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/Scene.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {
std::vector<std::string> g_log;

class Probe : public Component {
 public:
  explicit Probe(std::string n) : name(std::move(n)) {}
  std::string name;
  std::function<void(Probe&)> onUpdate;
  void OnCreate() override { g_log.push_back(name + ".create"); }
  void OnEnable() override { g_log.push_back(name + ".enable"); }
  void OnDisable() override { g_log.push_back(name + ".disable"); }
  void OnStart() override { g_log.push_back(name + ".start"); }
  // Logs before calling the hook, so whatever the hook triggers appears after this entry, as in
  // "s.update", "n.create".
  void OnUpdate() override {
    g_log.push_back(name + ".update");
    if (onUpdate) onUpdate(*this);
  }
  void OnLateUpdate() override { g_log.push_back(name + ".late"); }
  void OnDestroy() override { g_log.push_back(name + ".destroy"); }
  std::string_view TypeName() const override { return "Probe"; }
};

class LifecycleTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // The log is a global that outlives each fixture, so entries left by an earlier test have to
    // go.
    g_log.clear();
  }
};
}  // namespace

TEST_F(LifecycleTest, SceneLoadCreatesEverythingBeforeAnyStart) {
  LoadScene([] {
    SceneObject::Create("a").AddComponent<Probe>("a");
    SceneObject::Create("b").AddComponent<Probe>("b");
    // Nothing is created while the scene is still being built.
    EXPECT_TRUE(g_log.empty());
  });
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));
  g_log.clear();
  Step();
  // Each pass finishes over both objects before the next begins: the entries group by callback,
  // not by object.
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(LifecycleTest, ObjectCreatedMidFrameStartsNextFrame) {
  LoadScene([] {
    SceneObject::Create("spawner").AddComponent<Probe>("s").onUpdate = [](Probe& p) {
      // The frame check limits the spawn to the first Step; without it the second Step would add
      // another object and its entries.
      if (Time::frameCount() == 1) SceneObject::Create("late").AddComponent<Probe>("n");
    };
  });
  g_log.clear();
  Step();
  // The new object is created and enabled inside the spawner's update, yet gets neither update nor
  // late update in this frame because it has not started.
  EXPECT_EQ(g_log, (std::vector<std::string>{"s.start", "s.update", "n.create", "n.enable", "s.late"}));
  g_log.clear();
  Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"n.start", "s.update", "n.update", "s.late", "n.late"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedWhenFirstActivated) {
  SceneObject& o = SceneObject::Create("o");
  // Deactivated before the component is added; on an active object the create and enable entries
  // would come at once.
  o.SetActive(false);
  o.AddComponent<Probe>("p");
  Step();
  EXPECT_TRUE(g_log.empty());
  o.SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.create", "p.enable"}));
  o.SetActive(false);
  EXPECT_EQ(g_log.back(), "p.disable");
}

TEST_F(LifecycleTest, WaitingComponentsStartOnTheFrameTheyBecomeReady) {
  // Each waits a few frames first, then becomes ready in its own way; all start in creation order.
  SceneObject& hidden = SceneObject::Create("hidden");
  hidden.SetActive(false);
  // The child is active itself but sits under an inactive parent, which is enough to hold back its
  // creation and start.
  SceneObject::Create("child", &hidden.transform()).AddComponent<Probe>("a");
  Probe& off = SceneObject::Create("off").AddComponent<Probe>("b");
  off.SetEnabled(false);
  SceneObject& moved = SceneObject::Create("moved", &hidden.transform());
  moved.AddComponent<Probe>("c");
  SceneObject& shown = SceneObject::Create("shown");
  SceneObject& blink = SceneObject::Create("blink");
  blink.AddComponent<Probe>("d");
  blink.SetActive(false);  // created, then hidden before its first frame
  // Returns the start entries logged since the previous call and empties the log, so a component
  // that started twice would show up in a later check.
  auto starts = [] {
    std::vector<std::string> out;
    for (const std::string& e : g_log)
      if (e.ends_with(".start")) out.push_back(e);
    g_log.clear();
    return out;
  };
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_TRUE(starts().empty());
  // The components become ready in the order c, b, a, the reverse of their creation, so the
  // expected a, b, c cannot come from the order of switching on.
  moved.transform().SetParent(&shown.transform(), false);
  off.SetEnabled(true);
  hidden.SetActive(true);
  Step();
  EXPECT_EQ(starts(), (std::vector<std::string>{"a.start", "b.start", "c.start"}));
  Step();
  EXPECT_TRUE(starts().empty());
  blink.SetActive(true);  // alone in its frame
  Step();
  EXPECT_EQ(starts(), (std::vector<std::string>{"d.start"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  SceneObject& parent = SceneObject::Create("parent");
  SceneObject& child = SceneObject::Create("child", &parent.transform());
  Probe& probe = child.AddComponent<Probe>("c");
  // These handles turn false once their targets are gone; the plain references above must not be
  // used after that frame.
  Ref<SceneObject> parentRef(&parent);
  Ref<Probe> probeRef(&probe);
  Step();
  g_log.clear();

  probe.onUpdate = [&](Probe&) {
    Destroy(&parent);
    EXPECT_TRUE(parentRef);  // still there for the rest of the frame
  };
  Step();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(SceneObject::Find("parent"), nullptr);
  // The late update still runs after the destroy request. Disable and destroy follow at the end of
  // the frame and reach the child although just its parent was named.
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.update", "c.late", "c.disable", "c.destroy"}));
  g_log.clear();
  Step();
  EXPECT_TRUE(g_log.empty());
}

// Handlers run parents first, children in order, a whole pass at a time; a handler that
// destroys another tree mid-walk neither cuts this walk short nor repeats any of it.
TEST_F(LifecycleTest, DestroyingATreeWalksItInOrderWhileHandlersDestroyOthers) {
  struct Node {
    const char* name;
    const char* parent;
  };
  std::map<std::string, SceneObject*> made;
  std::map<std::string, Probe*> probes;
  // Parents must stand before their children in this table: the lookup of a name not yet made
  // would insert a null pointer, which is then dereferenced.
  for (Node n : {Node{"root", nullptr}, Node{"a", "root"}, Node{"a1", "a"}, Node{"b", "root"},
                 Node{"other", nullptr}, Node{"o1", "other"}}) {
    SceneObject& o = SceneObject::Create(n.name, n.parent ? &made[n.parent]->transform() : nullptr);
    made[n.name] = &o;
    probes[n.name] = &o.AddComponent<Probe>(n.name);
  }
  Step();
  Ref<SceneObject> b(made["b"]), o1(made["o1"]);
  SceneObject* other = made["other"];
  // Requests the destruction of a second tree from inside the disable pass of the first. The
  // target is set right after the component is added, before anything can disable it.
  struct DestroysOnDisable : Component {
    SceneObject* target = nullptr;
    void OnDisable() override { Destroy(target); }
    std::string_view TypeName() const override { return "DestroysOnDisable"; }
  };
  made["a"]->AddComponent<DestroysOnDisable>().target = other;
  Step();
  g_log.clear();

  Destroy(made["root"]);
  Step();
  // The frame's update and late passes run before the destruction, so their entries are dropped to
  // leave the twelve disable and destroy entries of the six nodes.
  std::erase_if(g_log, [](const std::string& e) { return e.ends_with(".update") || e.ends_with(".late"); });
  // "other" is requested during a's disable, yet its entries come after b.destroy: the new tree
  // waits until both passes over the root's tree are done.
  EXPECT_EQ(g_log, (std::vector<std::string>{"root.disable", "a.disable", "a1.disable", "b.disable",
                                             "root.destroy", "a.destroy", "a1.destroy", "b.destroy",
                                             "other.disable", "o1.disable", "other.destroy", "o1.destroy"}));
  EXPECT_FALSE(b);
  EXPECT_FALSE(o1);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASceneLoad) {
  LoadScene([] {
    SceneObject& keep = SceneObject::Create("keep");
    keep.AddComponent<Probe>("k");
    MarkPersistent(keep);
    SceneObject::Create("drop").AddComponent<Probe>("d");
  });
  g_log.clear();
  LoadScene([] {}, "Next");
  EXPECT_NE(SceneObject::Find("keep"), nullptr);
  EXPECT_EQ(SceneObject::Find("drop"), nullptr);
  // No entry for "k" at all: the kept object is neither disabled nor created anew by the load.
  EXPECT_EQ(g_log, (std::vector<std::string>{"d.disable", "d.destroy"}));
}

TEST_F(LifecycleTest, TemplateCopyCreatesAfterTheWholeTreeExists) {
  Prefab prefab("tower", [] {
    SceneObject& root = SceneObject::Create("tower");
    root.AddComponent<Probe>("root");
    SceneObject::Create("floor", &root.transform()).AddComponent<Probe>("floor");
    EXPECT_TRUE(g_log.empty());
    return std::ref(root);
  });
  SceneObject& holder = SceneObject::Create("holder");
  SceneObject& copy = prefab.Instantiate(&holder.transform());
  EXPECT_EQ(copy.Path(), "holder/tower");
  // One round of four entries means that building the template logged nothing and just the copy
  // was brought to life. The root is created and enabled before the floor, though both objects
  // already exist by then.
  EXPECT_EQ(g_log, (std::vector<std::string>{"root.create", "root.enable", "floor.create", "floor.enable"}));
}

TEST_F(LifecycleTest, CopiesShareTheOneKeptNameOfTheirTemplate) {
  // Longer than a string holds inside, so a copy keeping a name of its own would allocate.
  const std::string name = "Turquoise Middle Floor B";
  Prefab prefab(name, [&] { return std::ref(SceneObject::Create(name)); });
  SceneObject& first = prefab.Instantiate();
  SceneObject& second = prefab.Instantiate();
  // Compares addresses, not text: an equal name stored in the copy would fail here.
  EXPECT_EQ(&first.name(), &prefab.name());
  EXPECT_EQ(&second.name(), &prefab.name());
  EXPECT_EQ(Prefab().name(), "");
}

TEST_F(LifecycleTest, FrameTimeIsClampedSoFixedStepsCannotPileUp) {
  struct Counter : Component {
    int fixed = 0;
    void OnFixedUpdate() override { ++fixed; }
    std::string_view TypeName() const override { return "Counter"; }
  };
  Counter* counter = nullptr;
  LoadScene([&] { counter = &SceneObject::Create("c").AddComponent<Counter>(); });
  Step();  // starts
  // Covers a huge, an infinite, an undefined and a negative frame time. A NaN that got through
  // would fail the bounds below, since comparisons with NaN are false.
  for (float dt :
       {1e6f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), -5.0f}) {
    counter->fixed = 0;
    const double before = Time::time();
    Step(1, dt);
    EXPECT_LE(World::Get().deltaTime(), World::kMaxFrameTime) << dt;
    EXPECT_GE(World::Get().deltaTime(), 0.0f) << dt;
    EXPECT_LE(Time::time() - before, World::kMaxFrameTime + 1e-6) << dt;
    // A third of a second holds 16 whole steps (0.32 s); time left over from an earlier frame can
    // complete a 17th.
    EXPECT_LE(counter->fixed, 17) << dt;  // 1/3 s of 0.02 s steps
  }
}

// Switching components on and off between and during the passes: a pass calls each component
// that is active and enabled when its turn comes, so one switched on by an earlier component runs
// in the same pass, and one switched on behind the pass runs from the next pass on.
TEST_F(LifecycleTest, PassesFollowComponentsSwitchedOnAndOffMidFrame) {
  Probe *a = nullptr, *b = nullptr, *c = nullptr;
  LoadScene([&] {
    a = &SceneObject::Create("a").AddComponent<Probe>("a");
    b = &SceneObject::Create("b").AddComponent<Probe>("b");
    c = &SceneObject::Create("c").AddComponent<Probe>("c");
  });
  Step();
  // Two different switches: b goes off through its object, c through the component alone.
  b->gameObject().SetActive(false);
  c->SetEnabled(false);
  g_log.clear();
  Step(2);  // the second frame passes over a quiet world
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.update", "a.late", "a.update", "a.late"}));

  int aCalls = 0, cCalls = 0;
  a->onUpdate = [&](Probe&) {
    // Switches the others on in the first call only; later calls must not undo or repeat what c
    // does.
    if (aCalls++ > 0) return;
    b->gameObject().SetActive(true);
    c->SetEnabled(true);
  };
  c->onUpdate = [&](Probe&) {
    // The first call raises the count to 1 and switches a off, so the second condition fails; the
    // next call raises it to 2 and switches a back on.
    if (cCalls++ == 0) a->gameObject().SetActive(false);
    if (cCalls == 2) a->gameObject().SetActive(true);
  };
  g_log.clear();
  Step();
  // b and c come after a in the pass, so they update in the frame that enables them. c then
  // disables a, which therefore has no late update. No start entries appear because all three
  // started in the first Step.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.update", "b.enable", "c.enable", "b.update", "c.update",
                                             "a.disable", "b.late", "c.late"}));

  g_log.clear();
  Step(2);
  // In the first of these frames a is still off when the update pass begins, and c enables it too
  // late for that pass but in time for the late one. The second frame is back to the full order.
  EXPECT_EQ(g_log,
            (std::vector<std::string>{"b.update", "c.update", "a.enable", "a.late", "b.late", "c.late",
                                      "a.update", "b.update", "c.update", "a.late", "b.late", "c.late"}));
}

}  // namespace ostrel::test
