#include <gtest/gtest.h>

#include <string>

#include "app/ScriptRunner.h"
#include "app/UiScriptHooks.h"
#include "platform/UI.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

// A menu like the game's: a panel with a play button whose click changes a label, a hidden
// button, a cover that may lie over the play button, and a plain object that is no UI element.
class UiScriptClickTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    InstallUiScriptHooks();
    LoadScene([this] {
      SceneObject& canvas = CreateUIObject("Canvas", nullptr);
      canvas.AddComponent<Canvas>();
      SceneObject& panel = Element("Panel", canvas, {0, 0}, {800, 1200});
      SceneObject& play = Element("Play Button", panel, {0, -300}, {400, 160});
      play.AddComponent<Image>();
      play.AddComponent<Button>().AddListener(
          [this] { label->SetText("Playing " + std::to_string(++clicks)); });
      label = &Element("Label", panel, {0, 300}, {600, 120}).AddComponent<Text>();
      label->SetText("Menu");
      SceneObject& hidden = Element("Hidden", panel, {0, 0}, {400, 160});
      hidden.AddComponent<Image>();
      hidden.AddComponent<Button>().AddListener([this] { ++clicks; });
      hidden.SetActive(false);
      cover = &Element("Cover", canvas, {0, -300}, {600, 300});
      cover->AddComponent<Image>();
      cover->SetActive(false);
      SceneObject::Create("Plain");
    });
  }
  static SceneObject& Element(const char* name, SceneObject& parent, glm::vec2 position, glm::vec2 size) {
    SceneObject& o = CreateUIObject(name, &parent.transform());
    auto* r = o.GetComponent<RectTransform>();
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return o;
  }
  // Runs a script to its end or its failure; returns the failure text.
  std::string Run(const std::string& text) {
    ScriptParse p = ParseScript(text);
    EXPECT_EQ(p.error, "");
    ScriptRunner r(p.actions);
    for (int i = 0; i < 120 && !r.finished() && !r.failed(); ++i) {
      r.BeforeFrame(1.0f / 60);
      if (r.failed() || r.finished()) break;
      Step();
    }
    EXPECT_TRUE(r.finished() || r.failed());
    return r.failure();
  }

  Text* label = nullptr;
  SceneObject* cover = nullptr;
  int clicks = 0;
};

}  // namespace

TEST_F(UiScriptClickTest, ClickPressesAndReleasesOnTheElementThroughThePointer) {
  EXPECT_EQ(Run("click \"Canvas/Panel/Play Button\"\n"
                "expect Canvas/Panel/Label text \"Playing 1\"\n"
                "click \"Canvas/Panel/Play Button\"\n"
                "expect Canvas/Panel/Label text \"Playing 2\"\n"),
            "");
  EXPECT_EQ(clicks, 2);

  // The click is a real press at the element's centre: whatever lies on top takes it.
  cover->SetActive(true);
  EXPECT_EQ(Run("click \"Canvas/Panel/Play Button\"\n"), "");
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiScriptClickTest, ClickFailsClearlyOnWhatAPlayerCannotPress) {
  struct Case {
    const char* path;
    const char* failure;
  } cases[] = {
      {"Canvas/Panel/Hidden", "script line 1: click: Canvas/Panel/Hidden is not a UI element"},
      {"Plain", "script line 1: click: Plain is not a UI element"},
      {"Canvas/Panel/Nothing", "script line 1: no object at Canvas/Panel/Nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Run(std::string("click ") + c.path + "\n"), c.failure);
  }
  // An element moved off the screen cannot be pressed either.
  FindObject("Canvas/Panel/Play Button").GetComponent<RectTransform>()->anchoredPosition = {0, -5000};
  EXPECT_EQ(Run("click \"Canvas/Panel/Play Button\"\n"),
            "script line 1: click: Canvas/Panel/Play Button is not a UI element");
  EXPECT_EQ(clicks, 0);
}

}  // namespace ostrel::test
