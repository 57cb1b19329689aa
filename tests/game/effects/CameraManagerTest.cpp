/*
 * Checks how the camera manager picks the active virtual camera from a name, at start and on later
 * writes, and which camera the interface projects through. The fixture tests read a prepared
 * scene, while the last two build their objects by hand. Selection at start needs one step after
 * loading or building; later name writes take effect without a step.
 */
#include <gtest/gtest.h>

#include "game/effects/CameraManager.h"
#include "kit/ui/UIGame.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/vcam/VirtualCamera.h"
#include "support/Fixture.h"

namespace stomp {
namespace camera_manager_test {
namespace {

using test::Fixture;

// The cameras scene: entries A (a1), B (b), A (a2), in that order; curVCamName
// "A".
struct CameraManagerTest : ::testing::Test {
  Fixture f{Fixture::FixturesDir() + "/ui"};

  void SetUp() override { f.LoadScene(1); }
  // Falls back to a scan of all objects when Find returns null, so a camera that was switched off
  // can still be inspected.
  GameObject* Obj(const char* name) { return f.engine().Find(name) ? f.engine().Find(name) : Inactive(name); }
  GameObject* Inactive(const char* name) {
    for (GameObject* g : f.engine().AllObjects())
      if (g->name == name) return g;
    return nullptr;
  }
  // Joins the names in this fixed order, not in switching order, so the expected strings are
  // stable.
  std::string On() {
    std::string s;
    for (const char* n : {"VcamA1", "VcamB", "VcamA2"})
      if (Obj(n)->activeSelf()) s += std::string(s.empty() ? "" : " ") + n;
    return s;
  }
};

TEST_F(CameraManagerTest, PublishedWhenItWakesWithTheMainCamera) {
  ASSERT_TRUE(CameraManager::instance);
  EXPECT_EQ(CameraManager::instance->main.get(), Obj("Main Camera")->GetComponent<Camera>());
}

TEST_F(CameraManagerTest, StartSwitchesOnEveryMatchAndKeepsTheLast) {
  f.Step();
  EXPECT_EQ(On(), "VcamA1 VcamA2");
  EXPECT_EQ(CameraManager::instance->CurVCam(), Obj("VcamA2")->GetComponent<VirtualCamera>());
}

// The rows are steps of one run, each starting from the state the row before left. After "C" the
// stored name is "C" while VcamB stays on, so the last row must switch VcamB off, not a camera
// named "C".
TEST_F(CameraManagerTest, WritingANameSwitchesFromTheLastCameraToTheFirstMatch) {
  CameraManager* m = CameraManager::instance.get();
  f.Step();
  struct Case {
    const char* name;
    const char* on;
    const char* cur;
  } cases[] = {
      {"A", "VcamA1", "VcamA1"},                           // A2 off, A1 on: the first match
      {"B", "VcamB", "VcamB"},   {"B", "VcamB", "VcamB"},  // the camera that is on stays on
      {"C", "VcamB", "VcamB"},                             // no such camera: nothing changes
      {"A", "VcamA1", "VcamA1"},
  };
  for (const Case& c : cases) {
    m->SetCurVCamName(c.name);
    EXPECT_EQ(m->CurVCamName(), c.name);
    EXPECT_EQ(On(), c.on) << c.name;
    EXPECT_EQ(m->CurVCam(), Obj(c.cur)->GetComponent<VirtualCamera>()) << c.name;
  }
}

TEST(CameraManager, WithNoMatchAtStartEveryCameraIsOff) {
  Fixture f;
  GameObject* a = f.engine().CreateGameObject("A");
  auto* cam = a->AddComponent<VirtualCamera>();
  auto* m = f.engine().CreateGameObject("Mgr")->AddComponent<CameraManager>();
  m->vcams.push_back({"A", cam});
  // The name is set before the first step, so the start-up selection already runs with a name that
  // matches nothing.
  m->SetCurVCamName("missing");
  f.Step();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(m->CurVCam(), nullptr);
}

// Two cameras compete here: one tagged as main at the origin, one given to the manager at x = 100.
// A point at x = 100 lands in the middle of the canvas only if the manager's camera is used.
TEST(CameraManager, TheInterfacePlacesWidgetsWithItsMainCamera) {
  Fixture f;
  GameObject* tagged = f.engine().CreateGameObject("Tagged");
  tagged->tag = "MainCamera";
  tagged->AddComponent<Camera>();
  GameObject* managed = f.engine().CreateGameObject("Managed");
  managed->transform()->SetPosition({100, 0, 0});
  auto* m = f.engine().CreateGameObject("Mgr")->AddComponent<CameraManager>();
  m->main = managed->AddComponent<Camera>();
  GameObject* canvas = f.engine().CreateGameObject("Canvas");
  canvas->AddComponent<RectTransform>()->SetSizeDelta({800, 600});
  auto* game = canvas->AddComponent<UIGame>();
  Vector2 p = game->WorldToCanvas({100, 0, 10});
  EXPECT_NEAR(p.x, 0, 1e-3f) << "the point straight ahead of the managed camera";
  EXPECT_NEAR(p.y, 0, 1e-3f);
}

}  // namespace
}  // namespace camera_manager_test
}  // namespace stomp
