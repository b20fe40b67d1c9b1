// The city as the main scene builds it: grids, cells, models, markers and effects in their
// places, and pictures of the build screen, a tower in hand and a full district when a GL
// context can be had (set OSTREL_CITY_SHOTS to a folder to keep them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "city/AreaManager.h"
#include "city/FloorMode.h"
#include "city/Q_GameManager.h"
#include "city/ResManager.h"
#include "city/UIManager.h"
#include "content/CityLife.h"
#include "content/CityPart.h"
#include "content/EffectBurst.h"
#include "content/UiKit.h"
#include "data/Global.h"
#include "data/LoadData.h"
#include "engine/desktop/DesktopHost.h"
#include "platform/App.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/MeshRenderer.h"
#include "platform/Physics.h"
#include "platform/RenderSettings.h"
#include "platform/Settings.h"
#include "support/WorldFixture.h"

namespace ostrel::test {
namespace {

class CityLook : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    Settings::Open(dataDir() + "/settings.db");
    InputFeed::SetScreenSize({540, 960});
    LoadScene([] {
      RenderSettings::Current() = RenderSettings{};
      MainSceneContext ctx;
      SceneObject::Create("LoadData").AddComponent<LoadData>();
      SceneObject& cam = SceneObject::Create("Main Camera");
      cam.SetTag("MainCamera");
      Camera& c = cam.AddComponent<Camera>();
      c.fieldOfView = 45;
      c.farClipPlane = 800;
      ctx.mainCamera = &cam;
      ctx.canvas = &kit::MakeCanvas("Canvas");
      BuildCityPart(ctx);
      for (auto& link : ctx.links) link(ctx);
    });
    area = AreaManager::Instance();
    res = ResManager::Instance();
    ui = UIManager::Instance();
    game = Q_GameManager::Instance();
    Step();
  }
  void TearDown() override {
    Settings::Close();
    WorldFixture::TearDown();
  }
  // Looks from a district's camera marker, as the home screen's flight ends.
  void View(int district) {
    area->SetCurStreetId(district);
    SceneObject& marker = FindObject("CityScene/CameraViews/DistrictView" + std::to_string(district));
    Transform& cam = game->MainCamera->transform();
    cam.SetPosition(marker.transform().position());
    cam.SetRotation(marker.transform().rotation());
  }
  // Comes back from a won stacking game of `floors` floors: a red tower hovers over a cell.
  void BringTower(int floors) {
    FloorData02 result;
    result.floorNum = floors;
    game->SetCurBuidData(result, 64, 2);
    ui->ShowQ_Scene();
    Global::Instance().FinishBuildAction();
    Step(40);
  }
  AreaManager* area = nullptr;
  ResManager* res = nullptr;
  UIManager* ui = nullptr;
  Q_GameManager* game = nullptr;
};

float Height(const SceneObject& model) {
  auto* r = model.GetComponent<MeshRenderer>();
  return r ? r->worldBounds().size().y : 0;
}

TEST_F(CityLook, EveryDistrictHasItsCellsOnThePickingLayer) {
  ASSERT_EQ(area->BuildArea.size(), 5u);
  for (int d = 1; d <= 5; ++d) {
    SCOPED_TRACE(d);
    const int n = std::ssize(area->AreaMap(d));
    Transform& grid = area->BuildArea[d - 1]->transform();
    ASSERT_EQ(grid.childCount(), n * n);
    for (int k = 0; k < n * n; ++k) {
      SceneObject& cell = grid.GetChild(k)->gameObject();
      EXPECT_EQ(cell.layer(), Q_GameManager::kCellLayer);
      EXPECT_NE(cell.GetComponent<BoxCollider>(), nullptr);
      EXPECT_NE(cell.GetComponent<AreaItem>(), nullptr);
    }
  }
  // A ray from a district view onto a cell finds it on layer 9 alone.
  View(1);
  AreaItem* cell = area->Cell(1, 1);
  glm::vec3 p = game->MainCamera->WorldToScreenPoint(cell->transform().position());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(game->MainCamera->ScreenPointToRay({p.x, p.y}), hit, 2000, 1u << 9));
  EXPECT_EQ(hit.gameObject(), &cell->gameObject());
  for (const char* tag : {"Area01", "Area02", "Area03"})
    EXPECT_NE(SceneObject::FindWithTag(tag), nullptr) << tag;
}

TEST_F(CityLook, TheBuildScreenButtonsReachTheirOperations) {
  View(1);
  ui->TypeImages[0]->GetComponent<Button>()->Click();
  EXPECT_EQ(game->curBuildData, &Global::Instance().BuildDataList1[0]);
  ASSERT_FALSE(area->CanBuildList.empty());
  EXPECT_TRUE(area->CanBuildList[0]->effArea[0]->activeSelf());
  Step(15);
  SceneObject& start = FindObject("Canvas/BuildScreen/StreetPlay/UIPlay/StartGame");
  start.GetComponent<Button>()->Click();
  EXPECT_FALSE(ui->UIPlay->activeSelf());
  EXPECT_EQ(Settings::GetInt("FirstGo"), 1);
  Step(31);
  EXPECT_FALSE(game->Q_Scene->activeSelf());
}

TEST_F(CityLook, TheFiveModelsOfEachColourDiffer) {
  for (int type = 1; type <= 4; ++type) {
    SCOPED_TRACE(type);
    std::vector<Prefab>* list = res->ModelList(type);
    ASSERT_EQ(list->size(), 5u);
    std::vector<size_t> vertices;
    std::vector<float> heights;
    for (int m = 0; m < 5; ++m) {
      SceneObject& model = (*list)[m].Instantiate();
      ASSERT_NE(model.GetComponent<FloorMode>(), nullptr);
      vertices.push_back(model.GetComponent<MeshRenderer>()->mesh()->vertexCount());
      heights.push_back(Height(model));
      Destroy(&model);
    }
    for (int a = 0; a < 5; ++a)
      for (int b = a + 1; b < 5; ++b) EXPECT_NE(vertices[a], vertices[b]) << a << " vs " << b;
    EXPECT_LT(heights[0], heights[1]);
  }
  EXPECT_EQ(res->canBuidEffectList.size(), 4u);
  EXPECT_TRUE(res->PerfectFloorEffects);
  EXPECT_TRUE(game->PlaceEffect);
  for (auto& m : res->MatAlphas) EXPECT_TRUE(m->HasColor("_Color"));
  for (auto* mats : {&area->street2Mats, &area->street3Mats})
    for (auto& m : *mats) EXPECT_TRUE(m->HasFloat("_saturation") && m->HasFloat("_value"));
  for (auto* set : {&ui->TypeSpriteNormalRed, &ui->TypeSpriteOutlineBlue}) EXPECT_EQ(set->size(), 4u);
}

TEST_F(CityLook, RestoredTowersStandUprightOnTheirCellsWithMarkersOnTheGround) {
  BuildMapData map;
  BuildFloorData e;
  e.streetId = 1;
  e.areaId = 5;
  e.colorType = 1;
  e.pop = 50;
  e.typeBuildId = 4;
  e.perfectBuid = true;
  map.buildFloorDatas.push_back(e);
  res->SetBuildMapDatas(map);
  res->ResetBuildFloor();
  AreaItem& cell = *area->BuildArea[0]->transform().GetChild(5)->gameObject().GetComponent<AreaItem>();
  ASSERT_TRUE(cell.curBuidObj);
  Transform& model = cell.curBuidObj->transform();
  EXPECT_NEAR(glm::length(model.position() - cell.transform().position()), 0, 1e-3);
  EXPECT_NEAR(model.lossyScale().y, 1, 1e-3);
  EXPECT_NEAR(glm::dot(model.up(), glm::vec3(0, 1, 0)), 1, 1e-4);
  ASSERT_TRUE(cell.curBuidEffect);
  // The effect sits above the cell for red towers.
  EXPECT_GT(cell.curBuidEffect->transform().position().y, cell.transform().position().y + 3);

  ASSERT_EQ(cell.effArea.size(), 4u);
  Transform& marker = cell.effArea[0]->transform();
  EXPECT_NEAR(glm::dot(marker.up(), glm::vec3(0, 1, 0)), 1, 1e-4);
  EXPECT_NEAR(marker.lossyScale().x, 1, 1e-3);
  EXPECT_LT(marker.position().y, cell.transform().position().y);
  EXPECT_GT(marker.position().y, 0);
}

// The screen rectangle of a model's drawn parts, as the district camera sees it.
RectTransform::Rect ScreenBox(const Camera& camera, const SceneObject& model) {
  RectTransform::Rect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (const MeshRenderer* r : model.GetComponentsInChildren<MeshRenderer>()) {
    const Bounds b = r->worldBounds();
    for (int k = 0; k < 8; ++k) {
      const glm::vec3 corner{k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y, k & 4 ? b.max.z : b.min.z};
      const glm::vec3 p = camera.WorldToScreenPoint(corner);
      box.min = glm::min(box.min, glm::vec2(p));
      box.max = glm::max(box.max, glm::vec2(p));
    }
  }
  return box;
}

TEST_F(CityLook, ThePopupOfATowerInHandClearsTheTowerAndItsCellAsItHovers) {
  View(1);
  ui->Type1BtnClick();
  BringTower(12);  // a tall tower reaches furthest up the screen
  ASSERT_TRUE(res->CurBuildMode);
  ASSERT_TRUE(game->CurAreaItem);
  const Camera& camera = *game->MainCamera;
  const float cellTop = camera.WorldToScreenPoint(game->CurAreaItem->transform().position()).y;
  // Over a whole bob of the hover, the tower's top stays under the popup's bottom edge.
  for (int frame = 0; frame < 90; ++frame) {
    const RectTransform::Rect popup = ui->areaPopPos->screenRect();
    ASSERT_GT(popup.min.y, ScreenBox(camera, *res->CurBuildMode).max.y) << "frame " << frame;
    ASSERT_GT(popup.min.y, cellTop);
    Step();
  }
}

// A tall tower under a bar at the top of the screen: lifted over the tower the popup would run
// into the bar, so it stands beside the tower, under the bar, clear of the tower all the bob.
TEST_F(CityLook, UnderABarAtTheTopThePopupStandsBesideTheTowerInHand) {
  View(1);
  ui->Type1BtnClick();
  BringTower(12);
  ASSERT_TRUE(res->CurBuildMode);
  const Camera& camera = *game->MainCamera;
  const float towerTop = ScreenBox(camera, *res->CurBuildMode).max.y;
  const float freeTop = ui->areaPopPos->screenRect().max.y;
  ASSERT_GT(freeTop, towerTop);
  RectTransform& canvas = *FindObject("Canvas").GetComponent<RectTransform>();
  const float perUnit = canvas.screenRect().size().y / canvas.rect().size().y;
  SceneObject& bar = SceneObject::Create("TopBar", &canvas.transform());
  RectTransform& rect = bar.AddComponent<RectTransform>();
  rect.Stretch({0, (towerTop + freeTop) * 0.5f / perUnit, 0, 0});
  ui->popupCeiling = &rect;
  ui->ShowTxtAreaPop(game->CurAreaItem->population, 2);  // as a tap on the cell places it again
  const float ceiling = rect.screenRect().min.y;
  for (int frame = 0; frame < 90; ++frame) {
    Step();
    const RectTransform::Rect popup = ui->areaPopPos->screenRect();
    const RectTransform::Rect tower = ScreenBox(camera, *res->CurBuildMode);
    ASSERT_LE(popup.max.y, ceiling + 0.5f) << "frame " << frame;
    const bool clear = popup.min.x >= tower.max.x || popup.max.x <= tower.min.x || popup.min.y >= tower.max.y;
    ASSERT_TRUE(clear) << "frame " << frame;
  }
}

TEST_F(CityLook, ThePlacementPuffPlaysWhenTheTowerTouchesItsCell) {
  View(1);
  ui->Type1BtnClick();
  BringTower(6);
  AreaItem* cell = game->CurAreaItem.get();
  ASSERT_NE(cell, nullptr);
  game->PlaceBuild();
  ASSERT_TRUE(game->effect);
  auto puffShown = [&] {
    for (EffectBurst* burst : cell->gameObject().GetComponentsInChildren<EffectBurst>())
      if (!burst->loop && !burst->gameObject().destroyQueued()) return true;
    return false;
  };
  const Transform& model = cell->curBuidObj->transform();
  bool sawFallWithoutPuff = false;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    const float above = model.position().y - cell->transform().position().y;
    if (above > 0.5f) {
      ASSERT_FALSE(puffShown()) << "smoke before the tower is down, " << above << " over the cell";
      sawFallWithoutPuff = true;
    } else if (above < 0.01f) {
      // Down: the puff plays, and outlives the effect object for its own length.
      EXPECT_TRUE(puffShown());
      break;
    }
    Step();
  }
  EXPECT_TRUE(sawFallWithoutPuff);
  Step(60 * 2);
  EXPECT_FALSE(game->effect);
  EXPECT_FALSE(puffShown()) << "the puff stays after it has played";
}

// Makes the process's local clock read `hour` o'clock now.
void LocalHourIs(int hour) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  int ahead = ((hour - utc.tm_hour) % 24 + 24) % 24;
  if (ahead > 12) ahead -= 24;
  setenv("TZ", ("XXX" + std::to_string(-ahead)).c_str(), 1);
  tzset();
}

TEST_F(CityLook, TheCityLivesAndItsDuskGoesWithTheCityView) {
  SceneObject* lifeObject = SceneObject::Find("IslandMap/startStreet/CityLife");
  ASSERT_NE(lifeObject, nullptr);
  const char* oldTz = std::getenv("TZ");
  const std::string keptTz = oldTz ? oldTz : "";
  // The day's light is the scene's own, without the city's life: the real clock may say dusk.
  lifeObject->SetActive(false);
  const RenderSettings day = RenderSettings::Current();
  struct Case {
    int hour;
    bool dusk;
  };
  for (Case c : {Case{12, false}, Case{21, true}, Case{5, true}}) {
    SCOPED_TRACE(c.hour);
    LocalHourIs(c.hour);
    lifeObject->SetActive(false);
    lifeObject->SetActive(true);
    EXPECT_EQ(RenderSettings::Current().skyHorizon != day.skyHorizon, c.dusk);
    // The stacking view hides the city: the day's light comes back whole.
    lifeObject->SetActive(false);
    EXPECT_EQ(RenderSettings::Current().skyHorizon, day.skyHorizon);
    EXPECT_EQ(RenderSettings::Current().lightColor, day.lightColor);
    EXPECT_EQ(RenderSettings::Current().fogEnd, day.fogEnd);
  }
  if (oldTz)
    setenv("TZ", keptTz.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();

  // Boats sail round without ever touching the land; people and birds move too.
  lifeObject->SetActive(true);
  auto* life = lifeObject->GetComponent<city::CityLife>();
  ASSERT_TRUE(life && life->fleet && life->flock && life->walkers);
  ASSERT_FALSE(life->boatSpots.empty());
  struct Mover {
    Transform* t;
    glm::vec3 start;
    float furthest = 0;
  };
  std::vector<Mover> movers;
  for (Transform* t : {life->fleet.get(), life->flock.get(), life->walkers.get()})
    movers.push_back({t, t->TransformPoint(glm::vec3(0, 0, 10))});
  // Five minutes in quarter seconds: the fleet goes more than a turn round the island.
  for (int frame = 0; frame < 4 * 300; ++frame) {
    Step(1, 0.25f);
    for (Mover& m : movers)
      m.furthest = std::max(m.furthest, glm::length(m.t->TransformPoint(glm::vec3(0, 0, 10)) - m.start));
    for (glm::vec3 spot : life->boatSpots) {
      const glm::vec3 p = life->fleet->TransformPoint(spot);
      const float land = (p.x / 96) * (p.x / 96) + ((p.z - 8) / (96 * 0.86f)) * ((p.z - 8) / (96 * 0.86f));
      ASSERT_GT(land, 1.0f) << "a boat on the land at " << p.x << ", " << p.z;
    }
  }
  for (const Mover& m : movers) EXPECT_GT(m.furthest, 1.0f) << m.t->gameObject().name();
}

TEST_F(CityLook, Pictures) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  static const std::string runtime = (std::filesystem::temp_directory_path() / "ostrel-city-look").string();
  std::filesystem::create_directories(runtime);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 0);
  desktop::DesktopHost host;
  desktop::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.resizable = false;
  Log::SetMuted(true);
  const bool open = host.Open(options);
  Log::SetMuted(false);
  if (!open) GTEST_SKIP() << "no GL context";
  const char* keep = std::getenv("OSTREL_CITY_SHOTS");
  const std::string dir = keep ? keep : dataDir();
  std::filesystem::create_directories(dir);
  auto shot = [&](const std::string& name) {
    host.Draw();
    const std::string path = dir + "/" + name;
    EXPECT_TRUE(host.SaveScreenshot(path));
    host.Present();
    EXPECT_GT(std::filesystem::file_size(path), 10000u) << name;
  };

  // The home view over the island (the build screen belongs to a district).
  {
    SceneObject& marker = FindObject("CityScene/CameraViews/HomeView");
    Transform& cam = game->MainCamera->transform();
    cam.SetPosition(marker.transform().position());
    cam.SetRotation(marker.transform().rotation());
    const float fov = game->MainCamera->fieldOfView;
    game->MainCamera->fieldOfView = 58;
    ui->gameObject().SetActive(false);
    Step();
    shot("city_home_view.png");
    ui->gameObject().SetActive(true);
    game->MainCamera->fieldOfView = fov;
  }

  // The build screen with the markers of a red tower.
  View(1);
  ui->Type1BtnClick();
  Step(20);
  shot("city_build_screen.png");

  // A finished tower in hand over a cell, with its popup.
  BringTower(6);
  shot("city_tower_in_hand.png");
  ui->BtnDelete();

  // A district filled with towers of every colour and model, the rule ignored for the picture.
  BuildMapData map;
  const int kinds[12][2] = {{1, 4}, {2, 1}, {1, 1}, {3, 3}, {4, 2}, {2, 0},
                            {1, 3}, {4, 4}, {3, 1}, {2, 2}, {1, 0}, {4, 1}};
  const int cells[12] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14};
  for (int k = 0; k < 12; ++k) {
    BuildFloorData e;
    e.streetId = 1;
    e.areaId = cells[k];
    e.colorType = kinds[k][0];
    e.typeBuildId = kinds[k][1];
    e.perfectBuid = kinds[k][1] >= 3;
    e.pop = 40 + k * 5;
    map.buildFloorDatas.push_back(e);
  }
  res->SetBuildMapDatas(map);
  res->ResetBuildFloor();
  area->CloseAllEffect();
  ui->mDialogTip->OnBtnOk();
  Step(30);
  shot("city_district_full.png");
  host.Close();
}

}  // namespace
}  // namespace ostrel::test
