/*
 * Adds objects to a main scene whose city, stack and home screens already stand, looking up what
 * it needs and passing over a piece whose anchor is missing. Each builder creates its visuals,
 * hides those that should not show at once, and stores pointers to them in a component that works
 * with them from then on. It must therefore run after the parts it looks up: a StartPanel or
 * FloorManager created later would get none of these pieces. World meshes are function-local
 * statics built once, while materials are made per object so that their tints stay separate.
 */
#include "content/FeelPart.h"

#include "city/PlacementGhost.h"
#include "city/UIManager.h"
#include "content/CityShapes.h"
#include "content/SceneLookup.h"
#include "content/StackingFeel.h"
#include "content/UiKit.h"
#include "home/LockedDistrictNote.h"
#include "home/MissionBar.h"
#include "home/StartPanel.h"
#include "platform/App.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "stacking/AimingAid.h"
#include "stacking/FloorManager.h"

// Sections: [Placement ghost] [Aiming] [Mission bar] [Locked districts] [Captions] [Wiring]

namespace ostrel {
namespace {
using namespace kit;

// [Placement ghost] ---------------------------------------------------------------------------
std::shared_ptr<Material> SeeThrough(const char* name, glm::vec4 color) {
  auto m = Material::Create("Unlit", name);
  m->SetRenderQueue(RenderQueue::Transparent);
  m->SetColor(color);
  m->SetFloat("_Fog", 0);
  return m;
}

// A footprint a little smaller than a cell, with a raised rim so it reads from the district view.
SceneObject& Footprint(Transform& parent, const char* name, glm::vec4 color) {
  // The valid and invalid footprints share these two meshes and differ only in their materials.
  static auto tile = std::make_shared<const Mesh>(Mesh::Plane({4.2f, 4.2f}));
  static auto rim = std::make_shared<const Mesh>(Mesh::Box({4.7f, 0.3f, 0.45f}));
  SceneObject& root = SceneObject::Create(name, &parent);
  // Only the RGB of the given colour counts: its alpha is replaced by 0.6 for the tile and 0.9 for
  // the rim.
  auto fill = SeeThrough(name, glm::vec4(glm::vec3(color), 0.6f));
  auto edge = SeeThrough(name, glm::vec4(glm::vec3(color), 0.9f));
  city::MeshObject(root.transform(), "Tile", tile, fill);
  for (int side = 0; side < 4; ++side) {
    // Places the bar and turns it by the same angle: side 0 lies at z = +2.15 along x, side 1 at x
    // = +2.15 along z. The rim's inner edge at 2.15 - 0.225 = 1.925 overlaps the tile, which ends
    // at 2.1, so no gap shows.
    const float a = glm::radians(side * 90.0f);
    SceneObject& r = city::MeshObject(root.transform(), "Rim", rim, edge,
                                      {std::sin(a) * 2.15f, 0.09f, std::cos(a) * 2.15f});
    r.transform().SetLocalEulerAngles({0, side * 90.0f, 0});
  }
  root.SetActive(false);
  return root;
}

// A frame one unit square, stretched by the ghost over the district's lot. Its own object, not the
// ghost's child: the ghost moves from cell to cell, the frame stays on the district.
SceneObject& DistrictOutline(Transform& parent) {
  constexpr float kBar = 0.03f;  // of the district's width: about a metre on every lot
  // The extra kBar of length closes the corners: bars centred at 0.5 reach out to 0.5 + 0.015 =
  // 0.515, which is also half of 1.03.
  static auto bar = std::make_shared<const Mesh>(Mesh::Box({1 + kBar, 0.4f, kBar}));
  SceneObject& root = SceneObject::Create("DistrictOutline", &parent);
  auto glow = SeeThrough("DistrictOutline", {1, 1, 0.92f, 0.95f});
  for (int side = 0; side < 4; ++side) {
    const float a = glm::radians(side * 90.0f);
    SceneObject& r =
        city::MeshObject(root.transform(), "Rim", bar, glow, {std::sin(a) * 0.5f, 0.1f, std::cos(a) * 0.5f});
    r.transform().SetLocalEulerAngles({0, side * 90.0f, 0});
  }
  root.SetActive(false);
  return root;
}

void BuildPlacementGhost(MainSceneContext& ctx) {
  SceneObject* scene = ctx.shared.cityScene;
  if (!scene) return;
  SceneObject& root = SceneObject::Create("PlacementGhost", &scene->transform());
  PlacementGhost& ghost = root.AddComponent<PlacementGhost>();
  ghost.valid = &Footprint(root.transform(), "GhostValid", {0.35f, 0.95f, 0.45f, 1});
  ghost.invalid = &Footprint(root.transform(), "GhostInvalid", {1, 0.3f, 0.3f, 1});
  // One unit tall, so a vertical scale on the tie is directly its length.
  static auto line = std::make_shared<const Mesh>(Mesh::Box({0.25f, 1, 0.25f}));
  SceneObject& tie =
      city::MeshObject(root.transform(), "Tie", line, SeeThrough("GhostTie", {1, 1, 1, 0.75f}));
  tie.SetActive(false);
  ghost.tie = &tie.transform();
  ghost.outline = &DistrictOutline(scene->transform()).transform();
}

// [Aiming] ------------------------------------------------------------------------------------
void BuildAimingAid() {
  FloorManager* stack = FindInScene<FloorManager>();
  if (!stack) return;
  // A sibling of the stack rather than its child, so moving the stack's own transform does not
  // carry the aid along.
  SceneObject& root = SceneObject::Create("AimingAid", stack->transform().parent());
  AimingAid& aid = root.AddComponent<AimingAid>();
  static auto square = std::make_shared<const Mesh>(Mesh::Plane({1, 1}));
  SceneObject& shadow = city::MeshObject(root.transform(), "FloorShadow", square,
                                         SeeThrough("FloorShadow", {0.05f, 0.04f, 0.12f, 0.3f}));
  shadow.SetActive(false);
  aid.shadow = &shadow;
}

// [Mission bar] -------------------------------------------------------------------------------
void BuildMissionBar(Transform& canvas, StartPanel& home) {
  Transform* card = canvas.Find("CanvasMission/MissionCard");
  if (!card) {
    Log::Warn("feel: no mission card on the canvas");
    return;
  }
  MissionBar& bar = card->gameObject().AddComponent<MissionBar>();
  // Without a slider progressTxt stays unset, while the rest of the bar is still built.
  if (home.missionSlider)
    bar.progressTxt =
        &Label(home.missionSlider->transform(), "ProgressTxt", "", {{330, 52}, {0, 0}}, Headline(34));
  bar.nameTxt = &Label(*card, "MissionName", "", {{680, 50}, {0, -104}}, Headline(36));
  // The city popup of a tower over a district's far row stays under the mission's name.
  if (auto* ui = FindInScene<UIManager>()) ui->popupCeiling = bar.nameTxt->GetComponent<RectTransform>();
  // The card's image has to accept raycasts for taps to reach the button added below.
  if (auto* image = card->gameObject().GetComponent<Image>()) image->raycastTarget = true;
  // The listeners hold a Ref and test it before each call, as a button may outlive the bar.
  Ref<MissionBar> self = &bar;
  card->gameObject().AddComponent<Button>().AddListener([self] {
    if (self) self->Open();
  });

  // The panel the card opens: what the mission asks and how far the city is.
  SceneObject& panel = Fill(canvas, "MissionInfoPanel");
  Image& back = Backdrop(panel.transform(), "Bg01");
  back.color = {0, 0, 0, 0.5f};
  // The backdrop is a button too, so a tap on the dimmed area closes the panel just as OK does.
  back.gameObject().AddComponent<Button>().AddListener([self] {
    if (self) self->Close();
  });
  Image& face =
      SlicedPicture(panel.transform(), "Bg02", sprites::Panel(), {{820, 620}, {0, 80}}, colors::kCream);
  Transform& f = face.transform();
  Picture(f, "Star", sprites::Star(), {{150, 150}, {0, 230}});
  bar.panelName = &Label(f, "Name", "", {{740, 80}, {0, 110}}, OnPanel(56));
  // The rows are packed tightly: this text spans -95 to 75 around the card's centre, and the
  // progress line starts right at -95. A taller box here would run into it.
  Text& describe = Label(f, "Describe", "", {{720, 170}, {0, -10}}, OnPanel(40, colors::kInkSoft));
  describe.wrap = true;
  bar.panelDescribe = &describe;
  bar.panelProgress = &Label(f, "Progress", "", {{720, 70}, {0, -130}}, OnPanel(48, colors::kOrange));
  TextButton(f, "OkButton", "OK", {{300, 120}, {0, -230}}, colors::kGreen, 56).AddListener([self] {
    if (self) self->Close();
  });
  // Hidden only once it is filled; the bar gets the pointer and opens it from the card's button.
  panel.SetActive(false);
  bar.panel = &panel;
}

// [Locked districts] --------------------------------------------------------------------------
void BuildLockedNote(Transform& canvas, StartPanel& home) {
  SceneObject& root = Fill(canvas, "LockedDistrictNote");
  // The component sits on the root, which stays active; only the pill is switched off, so hiding
  // the note does not disable the component that controls it.
  LockedDistrictNote& note = root.AddComponent<LockedDistrictNote>();
  note.home = &home;
  // Anchored to the canvas's bottom-left corner, so the note's position counts from there and not
  // from the centre.
  Image& pill = SlicedPicture(root.transform(), "Note", sprites::Pill(), {{600, 110}, {540, 960}, {0, 0}},
                              {0.1f, 0.14f, 0.3f, 0.9f});
  Picture(pill.transform(), "Icon", sprites::IconSprite(Icon::Lock), {{60, 60}, {-240, 2}});
  note.text = &Label(pill.transform(), "Text", "", {{500, 80}, {30, 0}}, Headline(46));
  pill.gameObject().SetActive(false);
  note.note = pill.GetComponent<RectTransform>();
}

// [Captions] ----------------------------------------------------------------------------------
void BuildCaptions(Transform& canvas, UIManager* ui) {
  // The two captions are independent: each is added if its own anchor exists, and a null ui only
  // costs the district one.
  if (Transform* card = canvas.Find("CanvasMission/MissionCard"))
    Label(*card, "CityCaption", "CITY", {{200, 40}, {-150, 48}},
          {32, colors::kInkSoft, glm::vec4(0), FontStyle::Bold, TextAnchor::MiddleLeft});
  if (ui && ui->txtPopulation)
    if (Transform* bar = ui->txtPopulation->transform().parent())
      Label(*bar, "DistrictCaption", "DISTRICT", {{200, 40}, {-250, -34}},
            {32, colors::kInkSoft, glm::vec4(0), FontStyle::Bold, TextAnchor::MiddleRight});
}
}  // namespace

// [Wiring] ------------------------------------------------------------------------------------
void BuildFeelPart(MainSceneContext& ctx) {
  // Without a canvas nothing is built, not even the ghost and the aiming aid, which live outside
  // it.
  if (!ctx.canvas) return;
  Transform& canvas = ctx.canvas->transform();
  BuildLandingFeedback(canvas);
  BuildPlacementGhost(ctx);
  BuildAimingAid();
  StartPanel* home = FindInScene<StartPanel>();
  // Both pieces keep or read the StartPanel, so they are left out together when there is none; the
  // captions below do not depend on it.
  if (home) {
    BuildMissionBar(canvas, *home);
    BuildLockedNote(canvas, *home);
  }
  BuildCaptions(canvas, FindInScene<UIManager>());
}

}  // namespace ostrel
