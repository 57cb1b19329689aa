/*
 * Checks what a copy of an object keeps, remaps and resets, and where it is placed. Live objects
 * are cloned through a prefab that holds a reference, templates through one that holds a loaded
 * file, and both go through the engine's Instantiate. Sources are given values that differ from
 * the defaults, so a field that was dropped or wrongly carried over shows. One test runs on a bare
 * Engine, the others on a Fixture that also supplies content.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "support/Fixture.h"
#include "support/Probe.h"

namespace stomp {
namespace clone_test {
namespace {

using test::Fixture;
using test::Probe;

TEST(Clone, CopiesFieldsRemapsInnerReferencesKeepsOuterOnesAndResetsState) {
  Fixture f;
  auto objs = f.Build(R"({"objects": [
    {"id": "outside", "name": "Outside"},
    {"id": "root", "name": "Root", "position": [1, 0, 0], "components": [
      {"type": "Probe", "label": "root", "speed": 3, "other": {"ref": "outside"},
       "peer": {"ref": "kid", "component": "Probe"},
       "onPoke": [{"ref": "kid", "component": "Probe", "method": "Poke"}]}],
     "children": [{"id": "kid", "name": "Kid", "position": [0, 2, 0],
       "components": [{"type": "Probe", "label": "kid", "enabled": false}]}]}]})");
  // Build returns the objects in the order of the data, so index 0 is "Outside" and index 1 is
  // "Root".
  GameObject* root = objs[1];
  auto* p = root->GetComponent<Probe>();
  // Changed before cloning, so that a copied counter would read 7 in the clone, not 0.
  p->pokes = 7;
  GameObject* c = f.engine().Instantiate(Prefab{nullptr, Ref<GameObject>(root)});
  ASSERT_NE(c, nullptr);
  auto* cp = c->GetComponent<Probe>();
  EXPECT_EQ(c->name, "Root(Clone)");
  EXPECT_EQ(cp->label, "root");
  EXPECT_FLOAT_EQ(cp->speed, 3);
  EXPECT_EQ(cp->pokes, 0);              // run-time state back to its default
  EXPECT_EQ(cp->other.get(), objs[0]);  // outside the copy: same object
  ASSERT_TRUE(cp->peer);
  EXPECT_NE(cp->peer.get(), p->peer.get());  // inside: the clone's own child
  EXPECT_EQ(cp->peer->gameObject()->transform()->parent(), c->transform());
  EXPECT_FALSE(cp->peer->enabled());
  cp->onPoke.Invoke();
  EXPECT_EQ(cp->peer->pokes, 1);
  // The original's child stays at 0, which shows that the callback's target was remapped along
  // with the peer reference.
  EXPECT_EQ(p->peer->pokes, 0);
  EXPECT_FLOAT_EQ(c->transform()->GetChild(0)->localPosition().y, 2);
}

// Cloning a live object needs no level data: an engine without content clones it too, at
// a placement and under a parent; an empty prefab is refused.
TEST(Clone, ALiveObjectClonesWithoutContent) {
  Log::SetEcho(false);
  Engine e;
  GameObject* src = e.CreateGameObject("Src");
  auto* p = src->AddComponent<Probe>();
  p->label = "src";
  GameObject* parent = e.CreateGameObject("Parent");
  GameObject* c = e.Instantiate(Prefab{nullptr, Ref<GameObject>(src)}, Vector3{1, 2, 3}, Quaternion::Identity(),
                                parent->transform());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, "Src(Clone)");
  EXPECT_EQ(c->transform()->parent(), parent->transform());
  EXPECT_EQ(c->transform()->position().y, 2.0f);
  ASSERT_NE(c->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(c->GetComponent<Probe>()->label, "src");
  // The overload that takes the object itself has to work without content as well.
  EXPECT_NE(e.Instantiate(*src), nullptr);
  EXPECT_EQ(e.Instantiate(Prefab{}), nullptr);
}

TEST(Clone, TemplatesAtAPlacementUnderAParent) {
  Fixture f;
  auto t = f.content().LoadTemplate("templates/box.json");
  auto* parent = f.engine().CreateGameObject("Parent");
  // The parent is moved off the origin to tell world from local placement: the position passed to
  // Instantiate is in world space, so x ends at 1. Read as local, it would give 11.
  parent->transform()->SetPosition({10, 0, 0});
  GameObject* a = f.engine().Instantiate(Prefab{t, {}}, {1, 2, 3}, Quaternion::Euler(0, 90, 0), parent->transform());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->transform()->parent(), parent->transform());
  EXPECT_NEAR(a->transform()->position().x, 1, 1e-5);
  // The lid sits 1 above the box, so its height is 2 + 1 = 3, and a turn about the vertical axis
  // leaves that unchanged.
  EXPECT_NEAR(a->transform()->Find("Lid")->position().y, 3, 1e-5);
  auto res = f.engine().LoadResource("Thing");
  ASSERT_NE(res, nullptr);
  // A name that climbs out with ".." gives null, just as an unknown name does.
  EXPECT_EQ(f.engine().LoadResource("../project"), nullptr);
  EXPECT_EQ(f.engine().LoadResource("Nope"), nullptr);
  EXPECT_TRUE(Log::Contains("Resources: no resource named \"Nope\""));
}

}  // namespace
}  // namespace clone_test
}  // namespace stomp
