/*
 * Puts together a small city from boxes, bare named objects and pictureless sprites, then drives
 * it as a player would. BuildScene makes the managers, grids and screens and links them by hand;
 * Boot loads that scene and keeps pointers to its managers, which the other methods work through.
 * A test usually goes on with Enter, which makes a district current and sets the camera over it,
 * then BringTower and TapCell. Taps depend on that camera, so a district has to be entered before
 * its cells are tapped. Restart loads the scene again and replaces the pointers, so cells and
 * managers held from before it must be fetched anew.
 */
#include "CityWorld.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "city/FloorMode.h"
#include "data/Global.h"
#include "platform/App.h"
#include "platform/Input.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Physics.h"
#include "platform/Settings.h"
#include "platform/UI.h"

namespace ostrel::test {
namespace {

// Distance between district origins along x: district 1 stands at 0, district 3 at 200. It has to
// stay wider than the largest grid, or cells of neighbouring districts would overlap.
constexpr float kStreetStep = 100;

// The lambda captures the name and flag by value because it runs later, when the prefab is
// instantiated, after these arguments are gone.
Prefab Named(const std::string& name, bool withModel = false) {
  return Prefab(name, [name, withModel]() -> SceneObject& {
    SceneObject& o = SceneObject::Create(name);
    if (withModel) {
      // Mesh and materials are made inside the factory, so each run of it gives the new tower its
      // own. The names "normal" and "alpha" tell which look a tower wears.
      auto mesh = std::make_shared<Mesh>(Mesh::Box({2, 4, 2}));
      o.AddComponent<MeshRenderer>(mesh, Material::Create("Lit", "normal"));
      auto& mode = o.AddComponent<FloorMode>();
      mode.MatNormal = {Material::Create("Lit", "normal")};
      mode.MatAlpha = {Material::Create("Lit", "alpha")};
    }
    return o;
  });
}

// Names carry colour number and model index, so the fourth model of colour 2 is "Tower2-3" and a
// test can tell from the name which one was chosen.
std::vector<Prefab> Models(int colorType) {
  std::vector<Prefab> list;
  for (int k = 0; k < 5; ++k)
    list.push_back(Named("Tower" + std::to_string(colorType) + "-" + std::to_string(k), true));
  return list;
}

SceneObject& UiObject(const std::string& name, Transform* parent) {
  SceneObject& o = CreateUIObject(name, parent);
  return o;
}

Text& UiText(const std::string& name, Transform* parent) {
  Text& t = UiObject(name, parent).AddComponent<Text>();
  // Labels let the pointer through, so a tap on one reaches the button or cell behind it.
  t.raycastTarget = false;
  return t;
}

// The sprites hold nothing but a name, such as "normal-red-2", which is enough to check which
// variant an image shows.
UIManager::Sprites SpriteSet(const std::string& prefix) {
  UIManager::Sprites set;
  for (int v = 0; v < 4; ++v) {
    auto s = std::make_shared<Sprite>();
    s->name = prefix + "-" + std::to_string(v);
    set.push_back(s);
  }
  return set;
}

// Parents are made before their children, and each component before the fields that link to it.
// The local references stay good after the return because the scene owns the objects.
void BuildScene() {
  SceneObject& loader = SceneObject::Create("LoadData");
  loader.AddComponent<LoadData>();

  SceneObject& camObj = SceneObject::Create("CityCamera");
  camObj.SetTag("MainCamera");
  Camera& camera = camObj.AddComponent<Camera>();

  SceneObject& city = SceneObject::Create("City");
  SceneObject& areaObj = SceneObject::Create("AreaManager", &city.transform());
  AreaManager& area = areaObj.AddComponent<AreaManager>();
  for (int d = 1; d <= 5; ++d) {
    // The grid size is asked of the manager just added, so AreaMap has to answer before the first
    // frame has run.
    const int n = std::ssize(area.AreaMap(d));
    SceneObject& grid = SceneObject::Create("Street" + std::to_string(d), &city.transform());
    grid.transform().SetPosition({(d - 1) * kStreetStep, 0, 0});
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        // Cells are added row by row, and CellOf relies on this order to find them by child index.
        // In a 4 by 4 grid, row 1 and column 2 make child 6, two steps along x and one step
        // towards negative z.
        SceneObject& cell = SceneObject::Create("Cell" + std::to_string(i * n + j), &grid.transform());
        cell.transform().SetLocalPosition({j * kCellStep, 0, -i * kCellStep});
        // Picking needs both the layer and the collider: a ray masked to the cell layer finds
        // nothing if either is left out.
        cell.SetLayer(Q_GameManager::kCellLayer);
        cell.AddComponent<BoxCollider>().size = {5, 1, 5};
        cell.AddComponent<AreaItem>();
      }
    // Pushed in district order, so district d is at index d - 1.
    area.BuildArea.push_back(&grid);
    SceneObject& glow = SceneObject::Create("Glow" + std::to_string(d), &city.transform());
    area.StreetEffects.push_back(&glow);
  }
  area.street2Mats = {Material::Create("Lit", "street2")};
  area.street3Mats = {Material::Create("Lit", "street3")};

  SceneObject& resObj = SceneObject::Create("ResManager", &city.transform());
  ResManager& res = resObj.AddComponent<ResManager>();
  // List names and colour numbers don't run in step: Type4BuildList gets the "Tower2" models and
  // Type2BuildList the "Tower4" ones. Names seen in a test follow the number passed here, not the
  // field.
  res.Type1BuildList = Models(1);
  res.Type4BuildList = Models(2);
  res.Type3BuildList = Models(3);
  res.Type2BuildList = Models(4);
  for (int k = 0; k < 4; ++k) res.canBuidEffectList.push_back(Named("Marker" + std::to_string(k)));
  res.PerfectFloorEffects = Named("Perfect");
  res.MatAlphas = {Material::Create("Lit", "fade")};
  for (int s = 0; s < 5; ++s) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "street" + std::to_string(s + 1);
    res.missionStreetSprites.push_back(sprite);
  }

  SceneObject& mgrObj = SceneObject::Create("BuildDataMgr", &city.transform());
  mgrObj.AddComponent<BuildDataMgr>();

  SceneObject& gameObj = SceneObject::Create("Q_GameManager");
  Q_GameManager& game = gameObj.AddComponent<Q_GameManager>();
  game.MainCamera = &camera;
  // The grids and the area, resource and build data managers are children of this object, so
  // hiding it hides them too. The game manager and the canvas stand outside and stay active.
  game.Q_Scene = &city;
  game.PlaceEffect = Named("PlaceFx");

  SceneObject& canvas = CreateUIObject("Canvas", nullptr);
  canvas.AddComponent<Canvas>();
  SceneObject& screen = UiObject("BuildScreen", &canvas.transform());
  UIManager& ui = screen.AddComponent<UIManager>();
  ui.UITop = &UiObject("Top", &screen.transform());
  ui.UIPlay = &UiObject("Play", &screen.transform());
  ui.UIPlace = &UiObject("Place", &screen.transform());
  ui.IsLandName = &UiText("IslandName", &ui.UITop->transform());
  ui.txtPopulation = &UiText("Population", &ui.UITop->transform());
  SceneObject& back = UiObject("Back", &ui.UITop->transform());
  ui.BtnBackMain = &back.AddComponent<Button>();
  SceneObject& popup = UiObject("Popup", &canvas.transform());
  ui.areaPopPos = popup.GetComponent<RectTransform>();
  ui.txtAreaPop = &UiText("Value", &popup.transform());
  for (int s = 0; s < 3; ++s) {
    Image& star = UiObject("Star" + std::to_string(s), &popup.transform()).AddComponent<Image>();
    star.raycastTarget = false;
    ui.starImageList.push_back(&star);
  }
  // Index 0 is the empty star and index 1 the full one.
  ui.starBGImage = {std::make_shared<Sprite>(), std::make_shared<Sprite>()};
  ui.starBGImage[0]->name = "star-empty";
  ui.starBGImage[1]->name = "star-full";
  popup.SetActive(false);
  for (int b = 0; b < 4; ++b) {
    SceneObject& holder = UiObject("Type" + std::to_string(b + 1), &ui.UIPlay->transform());
    // The four holders stand 200 units apart, at 0, 200, 400 and 600, so that their buttons don't
    // share one spot.
    holder.GetComponent<RectTransform>()->anchoredPosition = {b * 200.0f, 0};
    SceneObject& button = UiObject("Button", &holder.transform());
    Image& image = button.AddComponent<Image>();
    button.AddComponent<Button>();
    ui.TypeImages.push_back(&image);
    SceneObject& tipObj = UiObject("Tip", &holder.transform());
    TipBuild& tip = tipObj.AddComponent<TipBuild>();
    tip.towerNum = &UiText("Floors", &tipObj.transform());
    SceneObject& add = UiObject("Add", &tipObj.transform());
    tip.addNum = &UiText("Num", &add.transform());
    tipObj.SetActive(false);
    ui.TipTypeBuild.push_back(&tip);
    SceneObject& fx = UiObject("Glow", &holder.transform());
    fx.SetActive(false);
    ui.TypeEffect.push_back(&fx);
  }
  ui.TypeSpriteNormalRed = SpriteSet("normal-red");
  ui.TypeSpriteNormalYellow = SpriteSet("normal-yellow");
  ui.TypeSpriteNormalGreen = SpriteSet("normal-green");
  ui.TypeSpriteNormalBlue = SpriteSet("normal-blue");
  ui.TypeSpriteOutlineRed = SpriteSet("outline-red");
  ui.TypeSpriteOutlineYellow = SpriteSet("outline-yellow");
  ui.TypeSpriteOutlineGreen = SpriteSet("outline-green");
  ui.TypeSpriteOutlineBlue = SpriteSet("outline-blue");
  // The current sprites start at variant 0 of each set, in the order red, yellow, green, blue.
  ui.CurTypeSpriteNormal = {ui.TypeSpriteNormalRed[0], ui.TypeSpriteNormalYellow[0],
                            ui.TypeSpriteNormalGreen[0], ui.TypeSpriteNormalBlue[0]};
  ui.CurTypeSpriteOutline = {ui.TypeSpriteOutlineRed[0], ui.TypeSpriteOutlineYellow[0],
                             ui.TypeSpriteOutlineGreen[0], ui.TypeSpriteOutlineBlue[0]};
  ui.Finger = &UiObject("Finger", &screen.transform());
  ui.FingerType = &UiObject("FingerType", &ui.UIPlay->transform());
  ui.FingerGo = &UiObject("FingerGo", &screen.transform());
  ui.FingerFloor = &UiObject("FingerFloor", &canvas.transform());
  // All four pointers start hidden, so a test that finds one active knows the game turned it on.
  for (auto* f : {ui.Finger.get(), ui.FingerType.get(), ui.FingerGo.get(), ui.FingerFloor.get()})
    f->SetActive(false);
  SceneObject& bubble = UiObject("Bubble", &canvas.transform());
  DialogTip& tip = bubble.AddComponent<DialogTip>();
  tip.content = &UiText("Text", &bubble.transform());
  bubble.SetActive(false);
  ui.mDialogTip = &tip;

  SceneObject& homeObj = UiObject("Home", &canvas.transform());
  StartPanel& home = homeObj.AddComponent<StartPanel>();
  home.populationNumTxt = &UiText("Population", &homeObj.transform());
  SceneObject& bar = UiObject("MissionBar", &homeObj.transform());
  home.missionSlider = &bar.AddComponent<Slider>();
  home.missionPanel = &UiObject("MissionPanel", &canvas.transform());
  home.missionPanel->SetActive(false);
  home.describeTxt01 = &UiText("Name", &home.missionPanel->transform());
  home.describeTxt02 = &UiText("Describe", &home.missionPanel->transform());
  home.missionImage = &UiObject("TowerPicture", &home.missionPanel->transform()).AddComponent<Image>();
  home.missionStreetImage = &UiObject("StreetPicture", &home.missionPanel->transform()).AddComponent<Image>();
  for (int l = 0; l < 3; ++l)
    home.locks.push_back(&UiObject("Lock" + std::to_string(l + 1), &homeObj.transform()));
  home.CanvasMission = &UiObject("CanvasMission", &canvas.transform());
  // The home screen has a bubble of its own, apart from the build screen's, so a message on one
  // doesn't show on the other.
  SceneObject& homeBubble = UiObject("HomeBubble", &canvas.transform());
  DialogTip& homeTip = homeBubble.AddComponent<DialogTip>();
  homeTip.content = &UiText("Text", &homeBubble.transform());
  homeBubble.SetActive(false);
  home.mDialogTip = &homeTip;
  ui.UIStartPanel = &home;
}

}  // namespace

// The base fixture goes first because dataDir() belongs to it, and Settings is opened before Boot
// so that the scene's components find it ready. The fixed seed makes random choices repeat from
// run to run.
void CityWorld::SetUp() {
  WorldFixture::SetUp();
  Settings::Open(dataDir() + "/settings.db");
  InputFeed::SetScreenSize({540, 960});
  Random::Seed(11);
  Boot();
}

void CityWorld::TearDown() {
  Settings::Close();
  WorldFixture::TearDown();
}

// The instances exist only once the scene is loaded, so they are fetched after LoadScene. The
// closing step runs a first frame before the test touches anything.
void CityWorld::Boot() {
  LoadScene(BuildScene, "City");
  area = AreaManager::Instance();
  res = ResManager::Instance();
  ui = UIManager::Instance();
  game = Q_GameManager::Instance();
  builds = BuildDataMgr::Instance();
  home = SceneObject::FindObjectOfType<StartPanel>();
  Step();
}

// Unlike SetUp, this neither reopens Settings nor seeds Random again, so random numbers carry on
// from where they were.
void CityWorld::Restart() {
  ResetGameRecords();
  Boot();
}

// The street is set first because CurAreaSize answers for the current one. Ids start at 1.
void CityWorld::Enter(int id) {
  area->SetCurStreetId(id);
  const int n = area->CurAreaSize();
  // The grid's origin is its first cell, so the middle lies half of n - 1 steps away: 1.5 steps
  // along x and 1.5 towards negative z for n = 4.
  glm::vec3 centre = area->BuildArea[id - 1]->transform().position() +
                     glm::vec3((n - 1) * kCellStep / 2, 0, -(n - 1) * kCellStep / 2);
  Transform& cam = game->MainCamera->transform();
  cam.SetPosition(centre + glm::vec3(0, 90, 0));
  // The camera looks straight down, so the usual y axis can't serve as its up direction; z is used
  // instead, which puts row 0 at the top of the screen.
  cam.LookAt(centre, {0, 0, 1});
  ui->FirstSelectType();
}

// Writes the cell's fields directly, past the placing rules, and makes no model, so ModelName
// stays empty for a cell that had none.
void CityWorld::Put(int x, int y, ItemColor color, int pop) {
  AreaItem& c = Cell(x, y);
  c.CubeColor = color;
  c.population = pop;
}

// Follows the order of play: choose the type, hand over the stacking result, show the city, then
// report the build as finished. Any type other than 1, 2 or 3 presses the fourth button. The wait
// of 36 frames gives the tower time to arrive.
void CityWorld::BringTower(int type, int pop, int stars, int floors, bool top, bool gallery) {
  switch (type) {
    case 1:
      ui->Type1BtnClick();
      break;
    case 2:
      ui->Type2BtnClick();
      break;
    case 3:
      ui->Type3BtnClick();
      break;
    default:
      ui->Type4BtnClick();
      break;
  }
  FloorData02 result;
  result.floorNum = floors;
  result.isTop = top;
  result.isGallery = gallery;
  game->SetCurBuidData(result, pop, stars);
  ui->ShowQ_Scene();
  Global::Instance().FinishBuildAction();
  Wait(0.6f);
}

void CityWorld::TapWorld(glm::vec3 world) {
  glm::vec3 p = game->MainCamera->WorldToScreenPoint(world);
  glm::vec2 pixel(p.x, p.y);
  // Press and release each get a frame of their own, so code that checks the pointer once per
  // frame sees both.
  InputFeed::PointerMove(pixel);
  InputFeed::PointerDown(pixel);
  Step();
  InputFeed::PointerUp(pixel);
  Step();
}

void CityWorld::TapCell(int x, int y) {
  TapWorld(Cell(x, y).transform().position());
}

void CityWorld::Wait(float seconds) {
  // Counts 60 frames to the second and adds a half to round to the nearest, so a product just
  // under a whole number doesn't lose a frame. 0.6 seconds gives 36 steps; anything under half a
  // frame gives none.
  Step(static_cast<int>(seconds * 60.0f + 0.5f));
}

AreaItem& CityWorld::Cell(int x, int y) {
  AreaItem* c = area->Cell(x, y);
  EXPECT_NE(c, nullptr) << "no cell " << x << "," << y;
  return *c;
}

// Works for any district, not just the current one. Street 2 with area 5 is child 5 of
// BuildArea[1].
AreaItem& CityWorld::CellOf(int street, int areaId) {
  return *area->BuildArea[street - 1]->transform().GetChild(areaId)->gameObject().GetComponent<AreaItem>();
}

// An empty string means no tower stands here, so a test can compare names without checking the
// model first.
std::string CityWorld::ModelName(const AreaItem& cell) const {
  return cell.curBuidObj ? cell.curBuidObj->name() : std::string();
}

}  // namespace ostrel::test
