/*
 * Builds small scenes from level text and checks both directions: that the text becomes linked,
 * working objects, and that a running scene can be dumped back to JSON. Each test owns a Fixture,
 * whose engine holds the objects, and uses Probe components as targets for fields, references and
 * callbacks.
 */
#include <gtest/gtest.h>

#include "platform/data/Dump.h"
#include "support/Fixture.h"
#include "support/Probe.h"

namespace stomp {
namespace level_data_test {
namespace {

using test::Fixture;
using test::Probe;

TEST(LevelData, ReadsPlacementReferencesCallbackListsAndEnabledState) {
  Fixture f;
  auto objs = f.Build(R"({"objects": [
    {"id": "a", "name": "A", "tag": "Player", "layer": "Car", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "scale": [2, 2, 2], "components": [
       {"type": "Probe", "label": "x", "count": 4, "offset": [0.5, 0, 0], "other": {"ref": "b"},
        "peer": {"ref": "b", "component": "Probe"}, "enabled": false,
        "onPoke": [{"ref": "b", "component": "Probe", "method": "PokeWith", "arg": 2.5},
                   {"ref": "b", "method": "SetActive", "arg": false}]}]},
    {"id": "b", "name": "B", "components": [{"type": "Probe"}]}]})");
  GameObject* a = objs[0];
  EXPECT_EQ(a->tag, "Player");
  EXPECT_EQ(a->layer, 8);
  // A turn of 90 degrees about y takes the forward axis from +z to +x.
  EXPECT_NEAR(a->transform()->forward().x, 1, 1e-5);
  auto* p = a->GetComponent<Probe>();
  EXPECT_FALSE(p->enabled());
  EXPECT_EQ(p->count, 4);
  // Object "a" refers to "b", which comes later in the text, so references can only be resolved
  // once both objects exist.
  EXPECT_EQ(p->other.get(), objs[1]);
  EXPECT_EQ(p->peer.get(), objs[1]->GetComponent<Probe>());
  // One call runs both list entries: PokeWith passes 2.5 to the probe of "b", and SetActive then
  // switches "b" off. The component can still be looked up on the inactive object.
  p->onPoke.Invoke();
  EXPECT_FLOAT_EQ(objs[1]->GetComponent<Probe>()->lastArg, 2.5f);
  EXPECT_FALSE(objs[1]->activeSelf());
}

TEST(LevelData, DumpListsEveryObjectWithPlacementFieldsAndReferences) {
  Fixture f;
  f.Build(R"({"objects": [{"id": "a", "name": "A", "position": [0, 1, 0], "components": [
      {"type": "Probe", "other": {"ref": "c"}}],
     "children": [{"id": "c", "name": "C", "position": [0, 0, 2]}]}]})");
  Log::Info("hello");
  f.Step(3);
  Json d = DumpState(f.engine());
  EXPECT_EQ(d["frame"], 3);
  ASSERT_EQ(d["objects"].size(), 2u);
  const Json& a = d["objects"][0];
  const Json& c = d["objects"][1];
  EXPECT_EQ(a["path"], "A");
  EXPECT_EQ(c["path"], "A/C");
  EXPECT_EQ(c["parent"], a["id"]);
  // Dumped positions are in world space: the parent's (0, 1, 0) plus the local (0, 0, 2) gives (0,
  // 1, 2).
  EXPECT_EQ(c["position"], Json::array({0.0, 1.0, 2.0}));
  // The probe is the only component in the text yet sits at index 1, as the object already has one
  // ahead of it.
  const Json& fields = a["components"][1]["fields"];
  EXPECT_EQ(a["components"][1]["type"], "Probe");
  EXPECT_EQ(fields["other"]["path"], "A/C");
  EXPECT_EQ(fields["other"]["id"], c["id"]);
  EXPECT_EQ(fields["pokes"], 0);  // run-time state is dumped too
  EXPECT_EQ(d["log"].back()["text"], "hello");
  for (const char* k : {"time", "unscaledTime", "timeScale", "scene", "analytics", "haptics", "sounds"})
    EXPECT_TRUE(d.contains(k)) << k;
}

}  // namespace
}  // namespace level_data_test
}  // namespace stomp
