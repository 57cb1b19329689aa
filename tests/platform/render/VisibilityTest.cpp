// Became-visible / became-invisible callbacks from the culling slot.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "support/Fixture.h"

namespace stomp {
namespace visibility_test {
namespace {

// Notes the callbacks in the order they arrive. With destroyOnInvisible set it also destroys its
// own object from inside the callback, while the culling step is still reporting.
struct Watcher : Component {
  std::vector<std::string> events;
  bool destroyOnInvisible = false;
  void OnBecameVisible() override { events.push_back("visible"); }
  void OnBecameInvisible() override {
    events.push_back("invisible");
    if (destroyOnInvisible) Destroy(gameObject());
  }
};

class VisibilityTest : public ::testing::Test {
 protected:
  // The camera stays at the origin looking along +z, so (0, 0, 10) is in view, while (50, 0, 10)
  // is far to the side and z = -20 is behind it.
  void SetUp() override {
    GameObject* c = fx.engine().CreateGameObject("Camera");
    c->tag = "MainCamera";
    cam = c->AddComponent<Camera>();
  }
  // A unit cube with a watcher, placed at `pos`.
  Watcher* Thing(Vector3 pos) {
    GameObject* g = fx.engine().CreateGameObject("Thing");
    g->transform()->SetPosition(pos);
    // `renderer` is overwritten by each call, so it belongs to the Thing made last.
    renderer = g->AddComponent<MeshRenderer>();
    return g->AddComponent<Watcher>();
  }
  using Events = std::vector<std::string>;
  test::Fixture fx;
  Camera* cam = nullptr;
  MeshRenderer* renderer = nullptr;
};

TEST_F(VisibilityTest, LeavingTheViewReportsInvisibleOnceAndOnlyAfterBeingSeen) {
  Watcher* w = Thing({50, 0, 10});  // starts outside the view
  fx.Step(3);
  EXPECT_EQ(w->events, Events{}) << "never seen: no invisible callback";
  w->transform()->SetPosition({0, 0, 10});
  fx.Step(3);
  // Three frames in view give a single entry: callbacks mark a change of state, not each visible
  // frame.
  EXPECT_EQ(w->events, Events{"visible"});
  EXPECT_TRUE(renderer->isVisible());
  w->transform()->SetPosition({50, 0, 10});
  fx.Step(5);
  EXPECT_EQ(w->events, (Events{"visible", "invisible"}));
  EXPECT_FALSE(renderer->isVisible());
}

TEST_F(VisibilityTest, VisibleToAnyCameraInvisibleToAll) {
  GameObject* c2 = fx.engine().CreateGameObject("Side Camera");
  // Seen from x = 50, the point (50, 0, 10) is straight ahead, just as (0, 0, 10) is for the main
  // camera.
  c2->transform()->SetPosition({50, 0, 0});
  Camera* side = c2->AddComponent<Camera>();
  Watcher* w = Thing({0, 0, 10});
  fx.Step();
  w->transform()->SetPosition({50, 0, 10});  // leaves the main camera, enters the side one
  fx.Step(2);
  // Visibility is joined over the cameras. The thing passes from one view to the other between two
  // frames, so some camera sees it in each frame and no event is added.
  EXPECT_EQ(w->events, Events{"visible"});
  side->SetEnabled(false);
  fx.Step();
  EXPECT_EQ(w->events, (Events{"visible", "invisible"})) << "a disabled camera sees nothing";
}

TEST_F(VisibilityTest, CullingMaskAndDisabledRenderers) {
  Watcher* w = Thing({0, 0, 10});
  w->gameObject()->layer = 8;
  // Each bit of the mask stands for a layer, so this draws every layer but 8. The value -1 below
  // has all bits set and lets layer 8 back in.
  cam->cullingMask = ~(1 << 8);
  fx.Step(2);
  EXPECT_EQ(w->events, Events{}) << "a layer the camera does not draw is never visible";
  cam->cullingMask = -1;
  fx.Step();
  // Switching the renderer off counts as leaving the view even though the object has not moved,
  // and switching it on reports "visible" again.
  renderer->SetEnabled(false);
  fx.Step();
  EXPECT_EQ(w->events, (Events{"visible", "invisible"}));
  renderer->SetEnabled(true);
  fx.Step();
  EXPECT_EQ(w->events, (Events{"visible", "invisible", "visible"}));
}

TEST_F(VisibilityTest, DestroyingItselfWhenInvisibleIsSafe) {
  Watcher* w = Thing({0, 0, 10});
  w->destroyOnInvisible = true;
  // The handle turns empty when the object goes. The plain pointers `w` and `other` do not, so
  // they must not be used after the Step() that removes their objects.
  Ref<GameObject> g = w->gameObject();
  // Two things leave in the same frame, so the reporting has to carry on after the first callback
  // has asked for its object's destruction.
  Watcher* other = Thing({0.5f, 0, 10});
  other->destroyOnInvisible = true;
  fx.Step();
  w->transform()->SetPosition({0, 0, -20});
  other->transform()->SetPosition({0, 0, -20});
  fx.Step();
  EXPECT_FALSE(g) << "removed at the end of the frame it left the view";
  fx.Step(3);
  EXPECT_EQ(fx.engine().AllObjects().size(), 1u) << "only the camera is left";
}

TEST_F(VisibilityTest, NoCameraNothingVisible) {
  // The camera component itself stays enabled; its inactive object is enough to stop it from
  // seeing.
  cam->gameObject()->SetActive(false);
  Watcher* w = Thing({0, 0, 10});
  fx.Step(3);
  EXPECT_EQ(w->events, Events{});
  EXPECT_FALSE(renderer->isVisible());
}

}  // namespace
}  // namespace visibility_test
}  // namespace stomp
