// What the bot sees: answers that stand for one frame, and buttons that must stand still before
// they are pressed, each path on its own.
#include <gtest/gtest.h>

#include <string>

#include "app/BotEyes.h"
#include "platform/UI.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

// Two buttons whose paths have the same length, and a third one further down.
class BotEyesTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    LoadScene([this] {
      SceneObject& canvas = CreateUIObject("Canvas", nullptr);
      canvas.AddComponent<Canvas>();
      a = &Element("A", canvas, {0, -300});
      b = &Element("B", canvas, {0, 0});
      c = &Element("Third", canvas, {0, 300});
    });
    Step();
  }
  static SceneObject& Element(const char* name, SceneObject& parent, glm::vec2 position) {
    SceneObject& o = CreateUIObject(name, &parent.transform());
    auto* r = o.GetComponent<RectTransform>();
    r->anchoredPosition = position;
    r->sizeDelta = {300, 120};
    o.AddComponent<Image>();
    o.AddComponent<Button>();
    return o;
  }
  // The next frame, as the bot looks before it.
  void Next() {
    Step();
    eyes.NewFrame(++frame);
  }

  BotEyes eyes;
  long frame = 0;
  SceneObject *a = nullptr, *b = nullptr, *c = nullptr;
};

}  // namespace

TEST_F(BotEyesTest, AnAnswerStandsForItsFrameAndEachPathHasItsOwn) {
  eyes.NewFrame(frame);
  // Paths the caller builds and drops: the eyes keep their own copy.
  EXPECT_EQ(eyes.Visible(std::string("Canvas/") + "A"), a);
  EXPECT_EQ(eyes.Visible(std::string("Canvas/") + "B"), b);
  EXPECT_EQ(eyes.Visible("Canvas/Missing"), nullptr);
  a->SetActive(false);
  EXPECT_EQ(eyes.Visible("Canvas/A"), a);  // looked at already in this frame
  Next();
  // Asked in another order than before.
  EXPECT_EQ(eyes.Visible("Canvas/Third"), c);
  EXPECT_EQ(eyes.Visible("Canvas/B"), b);
  EXPECT_EQ(eyes.Visible("Canvas/A"), nullptr);
  a->SetActive(true);
  Next();
  EXPECT_EQ(eyes.Visible("Canvas/A"), a);
}

TEST_F(BotEyesTest, AButtonIsPressedOnceItHasStoodStillAndAfreshAfterItWasGone) {
  // Frame by frame, which of A and B is pressable; B appears two frames after A.
  auto pressable = [this](const char* path) { return eyes.Pressable(path).has_value(); };
  std::string seen;
  eyes.NewFrame(frame);
  for (int f = 0; f < 7; ++f) {
    seen += pressable("Canvas/A") ? 'A' : '-';
    if (f >= 2) seen += pressable("Canvas/B") ? 'B' : '-';
    seen += ' ';
    Next();
  }
  EXPECT_EQ(seen, "- - -- -- A- A- AB ");

  // Gone for a frame, A waits its still time again; B, looked at meanwhile, does not.
  a->SetActive(false);
  EXPECT_FALSE(pressable("Canvas/A"));
  EXPECT_TRUE(pressable("Canvas/B"));
  a->SetActive(true);
  seen.clear();
  for (int f = 0; f < 5; ++f) {
    Next();
    seen += pressable("Canvas/A") ? 'A' : '-';
  }
  EXPECT_EQ(seen, "----A");

  // A button that moves starts afresh, too.
  seen.clear();
  for (int f = 0; f < 10; ++f) {
    seen += pressable("Canvas/Third") ? 'T' : '-';
    if (f == 4) c->GetComponent<RectTransform>()->anchoredPosition = {40, 300};
    Next();
  }
  EXPECT_EQ(seen, "----T----T");

  // Many more paths than the bot has keep every earlier one's still time.
  for (int i = 0; i < 150; ++i) EXPECT_FALSE(pressable(("Canvas/Missing" + std::to_string(i)).c_str()));
  EXPECT_TRUE(pressable("Canvas/Third"));
  Next();
  EXPECT_TRUE(pressable("Canvas/Third"));
  EXPECT_EQ(eyes.Visible("Canvas/Missing7"), nullptr);
}

}  // namespace ostrel::test
