#include "content/HomeDialogs.h"

#include <bit>
#include <optional>
#include <vector>

#include "city/DialogTip.h"
#include "content/UiKit.h"
#include "data/Global.h"
#include "home/Underline.h"
#include "platform/App.h"
#include "platform/SceneDump.h"

// Sections: [Helpers] [Bubble] [Mission panel] [Settings] [Confirmation and consent]

namespace ostrel {
namespace {
using namespace kit;

constexpr glm::vec4 kSwitchOff{0.74f, 0.77f, 0.85f, 1};
constexpr glm::vec4 kRowStrip{0.9f, 0.93f, 1, 1};

// [Helpers] -----------------------------------------------------------------------------------
struct Dialog {
  SceneObject* root = nullptr;
  Image* background = nullptr;  // the dimming backdrop, faded in on opening
  SceneObject* body = nullptr;  // what pops in
};

// A hidden full-screen dialog: its backdrop and a cream card with a soft shadow.
Dialog DialogFrame(Transform& canvas, const char* name, glm::vec2 size, float y = 40) {
  Dialog d;
  d.root = &Fill(canvas, name);
  d.background = &Backdrop(d.root->transform(), "Background");
  d.body = &Rect(d.root->transform(), "Body", {size, {0, y}});
  SlicedPicture(d.body->transform(), "Card", sprites::Panel(), {size + glm::vec2(48)}, colors::kCream);
  d.root->SetActive(false);
  return d;
}

// A title banner across the top edge of a card.
void Ribbon(Transform& body, const char* text, glm::vec4 color, float width = 620, int fontSize = 64) {
  SlicedPicture(body, "Ribbon", sprites::ButtonFace(), {{width, 150}, {0, 20}, {0.5f, 1}}, color);
  Label(body, "Title", text, {{width - 60, 110}, {0, 12}, {0.5f, 1}}, Headline(fontSize));
}

Text& Paragraph(Transform& parent, const char* name, const char* text, const Place& place, int size = 44) {
  Text& t = Label(parent, name, text, place, OnPanel(size, colors::kInkSoft));
  t.fontStyle = FontStyle::Normal;
  t.wrap = true;
  return t;
}

// A blue underlined text that works as a link.
Button& Link(Transform& parent, const char* name, const char* caption, const Place& place) {
  Text& t = Label(parent, name, caption, place, OnPanel(42, colors::kBlue));
  t.raycastTarget = true;
  Underline& line = t.gameObject().AddComponent<Underline>();
  line.LineOffset = 6;
  line.LineThickness = 4;
  return t.gameObject().AddComponent<Button>();
}

// [Bubble] ------------------------------------------------------------------------------------
// The bubble talks over the home view and over a district. Over the home view it sits low, over
// the sea, clear of the district marks, the finger and the hint pill; over a district it sits
// high, clear of the tower cards and the build button at the bottom.
class BubblePlace : public Component {
 public:
  static constexpr float kOverHome = -450, kOverDistrict = 300;
  Ref<StartPanel> home;
  Ref<RectTransform> body;
  void OnEnable() override { Place(); }
  void OnLateUpdate() override { Place(); }
  std::string_view TypeName() const override { return "BubblePlace"; }
  void Describe(FieldWriter& out) const override { OSTREL_FIELDS(out, home, body); }

 private:
  void Place() {
    if (body && home) body->anchoredPosition.y = home->isBack ? kOverDistrict : kOverHome;
  }
};

DialogTip& BuildBubble(Transform& canvas, StartPanel& home) {
  SceneObject& root = Fill(canvas, "HomeDialogTip");
  DialogTip& tip = root.AddComponent<DialogTip>();
  tip.bg01 = &Backdrop(root.transform(), "bg01");
  Image& body = SlicedPicture(root.transform(), "bg02", sprites::Panel(),
                              {{900, 400}, {0, BubblePlace::kOverDistrict}}, colors::kCream);
  tip.bg02 = body.GetComponent<RectTransform>();
  BubblePlace& place = root.AddComponent<BubblePlace>();
  place.home = &home;
  place.body = tip.bg02;
  Image& guide =
      Picture(body.transform(), "Guide", sprites::Disc(), {{150, 150}, {-380, 170}}, colors::kOrange);
  Picture(guide.transform(), "Icon", sprites::IconSprite(Icon::Home), {{80, 80}, {0, 2}});
  tip.content = &Paragraph(body.transform(), "content", "", {{760, 220}, {20, 40}}, 44);
  tip.content->Reserve(kLongestTableText);
  tip.content->color = colors::kInk;
  Button& ok = TextButton(body.transform(), "OK", "OK", {{280, 120}, {0, -140}}, colors::kGreen, 52);
  Ref<DialogTip> self = &tip;
  ok.AddListener([self] {
    if (self) self->OnBtnOk();
  });
  root.SetActive(false);
  return tip;
}

// [Mission panel] -----------------------------------------------------------------------------
void BuildMissionPanel(Transform& canvas, StartPanel& home) {
  // The panel's own image is its dimmed background; the whole panel pops in.
  Image& panel = Backdrop(canvas, "MissionPanel");
  home.missionPanel = &panel.gameObject();
  SceneObject& body = Rect(panel.transform(), "Body", {{880, 1040}, {0, 40}});
  Transform& t = body.transform();
  SlicedPicture(t, "Card", sprites::Panel(), {{928, 1088}}, colors::kCream);
  Ribbon(t, "Mission complete!", colors::kGold, 720, 56);
  Picture(t, "Glow", sprites::Glow(), {{620, 620}, {0, 170}}, {1, 0.85f, 0.4f, 0.6f});
  home.missionImage = &Picture(t, "missionImage", nullptr, {{300, 330}, {0, 170}});
  home.missionImage->preserveAspect = true;
  home.missionStreetImage = &Picture(t, "missionStreetImage", nullptr, {{440, 330}, {0, 170}});
  home.missionStreetImage->preserveAspect = true;
  home.describeTxt01 = &Label(t, "describeTxt01", "", {{800, 90}, {0, -70}}, PanelTitle(58));
  home.describeTxt02 = &Paragraph(t, "describeTxt02", "", {{780, 170}, {0, -200}});
  Button& ok = TextButton(t, "Great", "Great!", Icon::Check, {{460, 150}, {0, -400}}, colors::kGreen, 60);
  OnClick(ok, home, [](StartPanel& h) { h.MissionPanelHide(); });
  panel.gameObject().SetActive(false);
}

// [Settings] ----------------------------------------------------------------------------------
// Closes the gaps hidden rows leave: the card loses each hidden row's height, what lies above a
// hidden row moves down and what lies below it moves up by half of it, so the card stays centred.
class RowsCloseUp : public Component {
 public:
  struct Placed {
    Ref<RectTransform> rect;
    float y = 0;
  };
  std::vector<Placed> rows;  // the rows that may hide, at their full-card places
  float rowHeight = 0;
  std::vector<Ref<RectTransform>> frames;  // the body and its card, which shrink
  std::vector<float> frameHeights;
  std::vector<Placed> placed;  // everything that moves, rows included

  void OnLateUpdate() override {
    uint32_t hidden = 0;
    for (size_t i = 0; i < rows.size(); ++i)
      if (!rows[i].rect || !rows[i].rect->gameObject().activeSelf()) hidden |= 1u << i;
    if (applied_ && *applied_ == hidden) return;
    applied_ = hidden;
    const int closed = std::popcount(hidden);
    for (size_t i = 0; i < frames.size(); ++i)
      if (frames[i]) frames[i]->sizeDelta.y = frameHeights[i] - closed * rowHeight;
    for (const Placed& p : placed) {
      if (!p.rect) continue;
      float shift = 0;
      for (size_t i = 0; i < rows.size(); ++i)
        if ((hidden >> i) & 1u && p.y != rows[i].y) shift += p.y > rows[i].y ? -rowHeight / 2 : rowHeight / 2;
      p.rect->anchoredPosition.y = p.y + shift;
    }
  }
  std::string_view TypeName() const override { return "RowsCloseUp"; }
  void Describe(FieldWriter& out) const override {
    OSTREL_FIELDS(out, rowHeight);
    out.Field("closed", applied_.value_or(0) != 0);
    out.Field("hiddenRows", static_cast<int>(std::popcount(applied_.value_or(0))));
  }

 private:
  std::optional<uint32_t> applied_;
};

struct Switch {
  StartPanel::Objects on, off;
  Button* button = nullptr;
};

// A sliding switch face: green with the knob on the right when on, grey with it on the left when off.
SceneObject& SwitchFace(Transform& parent, const char* name, bool on) {
  Image& face = SlicedPicture(parent, name, sprites::Pill(), {{220, 104}}, on ? colors::kGreen : kSwitchOff);
  Picture(face.transform(), "Knob", sprites::Disc(), {{92, 92}, {on ? 58.0f : -58.0f, 0}});
  Label(face.transform(), "State", on ? "ON" : "OFF", {{110, 70}, {on ? -40.0f : 40.0f, 0}}, Headline(36));
  return face.gameObject();
}

// One settings row: an icon, a caption and a switch; the whole row answers taps.
Switch SettingRow(Transform& body, const char* name, const char* caption, Icon onIcon, Icon offIcon,
                  float y) {
  Switch s;
  Image& row = SlicedPicture(body, name, sprites::Pill(), {{780, 140}, {0, y}}, kRowStrip);
  row.raycastTarget = true;
  Transform& t = row.transform();
  Image& badge = Picture(t, "Badge", sprites::Disc(), {{112, 112}, {-318, 0}}, colors::kBlue);
  Image& iconOn = Picture(badge.transform(), "IconOn", sprites::IconSprite(onIcon), {{64, 64}, {0, 2}});
  Image& iconOff = Picture(badge.transform(), "IconOff", sprites::IconSprite(offIcon), {{64, 64}, {0, 2}});
  Label(t, "Caption", caption, {{390, 80}, {-55, 0}},
        {50, colors::kInk, glm::vec4(0), FontStyle::Bold, TextAnchor::MiddleLeft});
  SceneObject& switchRoot = Rect(t, "Switch", {{220, 104}, {260, 0}});
  s.on = {&SwitchFace(switchRoot.transform(), "On", true), &iconOn.gameObject()};
  s.off = {&SwitchFace(switchRoot.transform(), "Off", false), &iconOff.gameObject()};
  s.button = &row.gameObject().AddComponent<Button>();
  s.button->pressedScale = 0.97f;
  return s;
}

void BuildSettingPanel(Transform& canvas, StartPanel& home) {
  Dialog d = DialogFrame(canvas, "SettingPanel", {880, 1040});
  home.settingPanel = d.root;
  home.settingBg01 = d.background;
  home.settingBg02 = d.body;
  Transform& t = d.body->transform();
  Ribbon(t, "Settings", colors::kBlue);
  Button& close = IconButton(t, "Close", Icon::Close, {{130, 130}, {-20, -20}, {1, 1}}, colors::kPink);
  OnClick(close, home, [](StartPanel& h) { h.SettingPanelHide(); });

  Switch sound = SettingRow(t, "Sound", "Sound", Icon::Sound, Icon::SoundOff, 360);
  home.sTurnOn = sound.on;
  home.sTurnOff = sound.off;
  OnClick(*sound.button, home, [](StartPanel& h) { h.OnSoundBtnClick(std::string(StartPanel::HomeMusic)); });
  Switch vibrate = SettingRow(t, "Vibration", "Vibration", Icon::Vibration, Icon::VibrationOff, 200);
  home.vTurnOn = vibrate.on;
  home.vTurnOff = vibrate.off;
  OnClick(*vibrate.button, home, [](StartPanel& h) { h.OnVibrateBtnClick(); });
  Switch ads = SettingRow(t, "PersonalisedAds", "Personal ads", Icon::Star, Icon::Star, 40);
  home.pTurnOn = ads.on;
  home.pTurnOff = ads.off;
  // The row's caption side and its switch side, shown and hidden together.
  home.prvAD01 = &ads.button->gameObject();
  home.prvAD02 = &ads.button->transform().Find("Switch")->gameObject();
  OnClick(*ads.button, home, [](StartPanel& h) { h.OnPrivADBtnClick(); });

  Button& privacy = Link(t, "PrivacyPolicy", "Privacy Policy", {{400, 100}, {-205, -90}});
  OnClick(privacy, home, [](StartPanel& h) { h.OnPrivBtnClick(); });
  Button& user = Link(t, "UserAgreement", "User Agreement", {{400, 100}, {205, -90}});
  OnClick(user, home, [](StartPanel& h) { h.OnUserBtnClick(); });

  Button& erase = TextButton(t, "EmptyAllData", "Erase all data", {{620, 140}, {0, -240}}, colors::kPink, 54);
  OnClick(erase, home, [](StartPanel& h) { h.OnEmptyAllDataBtnClick(); });
  Button& quit = TextButton(t, "Quit", "Quit game", {{620, 130}, {0, -395}}, colors::kInkSoft, 54);
  OnClick(quit, home, [](StartPanel& h) { h.GameQuit(); });
  // Small in the bottom corner, for players telling which version they run; not game state.
  Text& version = Label(t, "Version", App::Version(), {{240, 44}, {-18, 8}, {1, 0}, {1, 0}},
                        {32, colors::kInkSoft, glm::vec4(0), FontStyle::Normal, TextAnchor::LowerRight});
  LeaveOutOfDump(version.gameObject());

  // Only a device with a vibration motor has a use for its switch.
  vibrate.button->gameObject().SetActive(App::CanVibrate());

  RowsCloseUp& closeUp = d.body->AddComponent<RowsCloseUp>();
  closeUp.rowHeight = 160;  // the spacing of the switch rows
  auto place = [](Transform& o) {
    RectTransform* r = o.gameObject().GetComponent<RectTransform>();
    return RowsCloseUp::Placed{r, r->anchoredPosition.y};
  };
  closeUp.frames = {d.body->GetComponent<RectTransform>(),
                    t.Find("Card")->gameObject().GetComponent<RectTransform>()};
  for (const auto& f : closeUp.frames) closeUp.frameHeights.push_back(f->sizeDelta.y);
  closeUp.rows = {place(vibrate.button->transform()), place(ads.button->transform())};
  for (Button* b : {sound.button, vibrate.button, ads.button, &privacy, &user, &erase, &quit})
    closeUp.placed.push_back(place(b->transform()));
}

// [Confirmation and consent] ------------------------------------------------------------------
void BuildEmptyDataPanel(Transform& canvas, StartPanel& home) {
  // Opens over the settings panel: smaller and lower, so that its ribbon sits inside the settings
  // card instead of stacked on the settings ribbon.
  Dialog d = DialogFrame(canvas, "EmptyDataPanel", {780, 600}, -120);
  home._emptyDataPanel = d.root;
  home.emptyDataBg01 = d.background;
  home.emptyDataBg02 = d.body;
  Transform& t = d.body->transform();
  Ribbon(t, "Erase all data?", colors::kPink);
  Paragraph(t, "Message",
            "Your city, your towers and your missions will be gone for good. This cannot be undone.",
            {{700, 220}, {0, 50}});
  Button& cancel = TextButton(t, "Cancel", "Cancel", {{310, 140}, {-175, -190}}, colors::kBlue, 54);
  OnClick(cancel, home, [](StartPanel& h) { h.EmptyDataPanelHide(); });
  Button& yes = TextButton(t, "Erase", "Erase", {{310, 140}, {175, -190}}, colors::kPink, 54);
  OnClick(yes, home, [](StartPanel& h) { h.OnEmptyDataYesButtonClick(); });
}

void BuildConsentPanel(Transform& canvas, StartPanel& home) {
  Dialog d = DialogFrame(canvas, "GDPRPanel", {860, 860});
  home.gdprPanelObj = d.root;
  Transform& t = d.body->transform();
  Ribbon(t, "Your privacy", colors::kBlue);
  Paragraph(t, "Message",
            "We and our partners use data from this device to show ads that suit you and to make the game "
            "better.",
            {{760, 300}, {0, 110}});
  Button& privacy = Link(t, "PrivacyPolicy", "Privacy Policy", {{420, 100}, {0, -100}});
  OnClick(privacy, home, [](StartPanel& h) { h.OnPrivBtnClick(); });
  Button& agree = TextButton(t, "Agree", "Agree", Icon::Check, {{460, 150}, {0, -290}}, colors::kGreen, 60);
  OnClick(agree, home, [](StartPanel& h) { h.GDPRPanelHide(); });
}

}  // namespace

void BuildHomeDialogs(Transform& canvas, StartPanel& home) {
  home.mDialogTip = &BuildBubble(canvas, home);
  BuildMissionPanel(canvas, home);
  BuildSettingPanel(canvas, home);
  BuildEmptyDataPanel(canvas, home);
  BuildConsentPanel(canvas, home);
}

}  // namespace ostrel
