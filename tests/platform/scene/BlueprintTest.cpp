// Compiled templates: a template is read once, when it loads; instantiating it and cloning
// live objects read nothing from the disk, and its prototypes never wake or show in the scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/JsonRead.h"
#include "support/Fixture.h"
#include "support/Probe.h"
#include "support/Scratch.h"

namespace stomp {
namespace blueprint_test {
namespace {

namespace fs = std::filesystem;
using test::Fixture;
using test::Probe;

// Two probes on one object, the first pointing at the child's probe, the child's at the
// root: every copy must point at its own objects, and the two probes stay apart.
constexpr const char* kPair = R"({"name": "Pair", "id": "pair", "components": [
    {"type": "Probe", "label": "first", "peer": {"ref": "kid", "component": "Probe"},
     "onPoke": [{"ref": "kid", "component": "Probe", "method": "Poke"}]},
    {"type": "Probe", "label": "second", "count": 2, "enabled": false}],
  "children": [{"id": "kid", "name": "Kid", "active": false, "scale": [2, 2, 2], "tag": "Player",
                "components": [{"type": "Probe", "label": "kid", "other": {"ref": "pair"},
                                "spawn": {"ref": "kid"}}]}]})";

// Two instances of one template and a clone of the first are all built before anything is checked,
// so a reference that strayed into a sibling copy would have a wrong object to land on and be
// noticed.
TEST(Blueprint, InstancesAndClonesOfLiveObjectsPointAtTheirOwnObjects) {
  Fixture f;
  // The template is built straight from parsed JSON; "pair.json" is a name for it, and the test
  // writes no such file.
  auto t = std::make_shared<TemplateFile>("pair.json", Json::parse(kPair));
  GameObject* first = f.engine().Instantiate(Prefab{t, {}});
  ASSERT_NE(first, nullptr);
  GameObject* second = f.engine().Instantiate(Prefab{t, {}});
  // A prefab with no template but a live reference takes the cloning path. The two paths differ in
  // naming: an instance keeps "Pair", a clone becomes "Pair(Clone)".
  GameObject* clone = f.engine().Instantiate(Prefab{nullptr, Ref<GameObject>(first)});
  ASSERT_NE(second, nullptr);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(second->name, "Pair");
  EXPECT_EQ(clone->name, "Pair(Clone)");
  for (GameObject* g : {first, second, clone}) {
    SCOPED_TRACE(g->name);
    auto probes = g->GetComponents<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0]->label, "first");
    EXPECT_EQ(probes[1]->label, "second");
    // The second probe carries its own count and disabled flag, so merging the two probes or
    // swapping their order would fail here.
    EXPECT_EQ(probes[1]->count, 2);
    EXPECT_FALSE(probes[1]->enabled());
    ASSERT_EQ(g->transform()->childCount(), 1);
    GameObject* kid = g->transform()->GetChild(0)->gameObject();
    EXPECT_FALSE(kid->activeSelf());
    EXPECT_EQ(kid->tag, "Player");
    EXPECT_FLOAT_EQ(kid->transform()->localScale().x, 2);
    auto* kp = kid->GetComponent<Probe>();
    ASSERT_NE(kp, nullptr);
    EXPECT_EQ(probes[0]->peer.get(), kp) << "points at this copy's child";
    EXPECT_EQ(kp->other.get(), g);
    EXPECT_EQ(kp->spawn.live.get(), kid);
    // Each pass pokes once through its own root. Had the first copy's callback reached the second
    // copy's child, that child would hold 2 pokes, not 1, by its own turn.
    probes[0]->onPoke.Invoke();
    EXPECT_EQ(kp->pokes, 1) << "the callback reaches this copy's child only";
  }
}

TEST(Blueprint, PrototypesNeverWakeAndStayOutOfTheScene) {
  Fixture f;
  // The journal is reached through the class, not through this fixture, so entries from earlier
  // probes have to be cleared before an exact comparison.
  Probe::Journal().clear();
  auto t = std::make_shared<TemplateFile>(
      "one.json", Json::parse(R"({"name": "One", "components": [{"type": "Probe", "label": "one"}]})"));
  GameObject* g = f.engine().Instantiate(Prefab{t, {}});
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(Probe::Journal(), (std::vector<std::string>{"one:Awake", "one:OnEnable"}))
      << "only the instance runs its lifecycle";
  // A prototype listed as a scene object would make this 2, and one that woke would have added
  // entries to the journal above.
  EXPECT_EQ(f.engine().AllObjects().size(), 1u);
  EXPECT_EQ(f.engine().Find("One"), g);
  f.engine().Destroy(g);
  // A step runs between Destroy and the check, so the engine has a frame in which to finish the
  // removal.
  f.Step();
  EXPECT_TRUE(f.engine().AllObjects().empty());
  // Cleared again so that the 2 entries counted below can come only from the new instance, not
  // from the first one's life.
  Probe::Journal().clear();
  ASSERT_NE(f.engine().Instantiate(Prefab{t, {}}), nullptr) << "the compiled form outlives its instances";
  EXPECT_EQ(Probe::Journal().size(), 2u);
}

// Everything is loaded once before the file counter is sampled. The loop then repeats all three
// ways of making an object, and the counter must not move.
TEST(Blueprint, InstantiatingAndCloningOpenNoFile) {
  Fixture f;
  auto box = f.content().LoadTemplate("templates/box.json");
  // This first request belongs to the warm-up: the loop asks for the same resource again and must
  // get it without opening a file.
  ASSERT_NE(f.engine().LoadResource("Thing"), nullptr);
  GameObject* live = f.engine().Instantiate(Prefab{box, {}});
  ASSERT_NE(live, nullptr);
  const long long opened = DataFilesOpened();
  for (int i = 0; i < 3; ++i) {
    GameObject* g = f.engine().Instantiate(Prefab{box, {}});
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->transform()->Find("Lid"), nullptr);
    EXPECT_FLOAT_EQ(g->transform()->Find("Lid")->localPosition().y, 1);
    EXPECT_NE(f.engine().Instantiate(Prefab{nullptr, Ref<GameObject>(live)}), nullptr);
    EXPECT_NE(f.engine().Instantiate(*f.engine().LoadResource("Thing")), nullptr);
  }
  EXPECT_EQ(DataFilesOpened(), opened);
}

TEST(Blueprint, AMalformedTemplateIsReportedOnceAndLoggedAtEachUse) {
  Fixture f;
  auto t = std::make_shared<TemplateFile>("broken.json",
                                          Json::parse(R"({"name": "B", "components": [{"type": "NoSuchType"}]})"));
  // The message is made of the template's name, the JSON path to the faulty value and the reason.
  // It is matched whole, so rewording it breaks this test.
  const std::string error = "broken.json: /components/0/type: unknown component type 'NoSuchType'";
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(f.engine().Instantiate(Prefab{t, {}}), nullptr);
    // The log gains one line per attempt, 1 and then 2, while the content's error list below still
    // holds a single entry.
    EXPECT_EQ(Log::Count(error), i);
  }
  EXPECT_EQ(f.content().RuntimeErrors(), std::vector<std::string>{error});
  EXPECT_TRUE(f.engine().AllObjects().empty()) << "nothing half-built is left behind";
}

// A scene compiles once too: loading it again builds the same objects without the disk.
TEST(Blueprint, ASceneLoadedAgainIsBuiltFromItsCompiledForm) {
  Fixture f;
  // Gives one line per object with its path, tag, layer and world position. The lines keep the
  // order of AllObjects, so the comparison also fails if the same objects come back in another
  // order.
  auto describe = [&f] {
    std::vector<std::string> out;
    for (GameObject* g : f.engine().AllObjects()) {
      Vector3 p = g->transform()->position();
      out.push_back(g->transform()->Path() + " " + g->tag + " " + std::to_string(g->layer) + " " + std::to_string(p.x) +
                    "," + std::to_string(p.y) + "," + std::to_string(p.z));
    }
    return out;
  };
  f.LoadScene(0);
  const std::vector<std::string> first = describe();
  // Without this, two empty scenes would compare equal and prove nothing.
  ASSERT_FALSE(first.empty());
  f.LoadScene(1);
  // Sampled once both scenes have been loaded, so the second round of 0 and 1 has nothing new to
  // read.
  const long long opened = DataFilesOpened();
  f.LoadScene(0);
  EXPECT_EQ(describe(), first);
  f.LoadScene(1);
  EXPECT_EQ(DataFilesOpened(), opened);
}

// A template named by a field of the scene is compiled, and so checked, when the scene
// loads; the scene itself still loads, and the template is not made afterwards.
TEST(Blueprint, TemplatesNamedByASceneAreCheckedWhenItLoads) {
  const fs::path dir = fs::path(test::Scratch()) / "blueprint_check";
  // Clears what an interrupted earlier run may have left, since the removal at the end is skipped
  // when an ASSERT returns early.
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "templates");
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before the fixture reads them.
  std::ofstream(dir / "project.json") << R"({"scenes": [{"name": "S", "path": "scenes/s.json"}]})";
  std::ofstream(dir / "templates" / "broken.json")
      << R"({"name": "B", "components": [{"type": "Probe", "speed": "x"}]})";
  std::ofstream(dir / "scenes" / "s.json") << R"({"objects": [{"name": "Spawner", "components": [
      {"type": "Probe", "spawn": {"template": "templates/broken.json"}}]}]})";
  Fixture f(dir.string());
  f.LoadScene(0);
  const std::string error = "templates/broken.json: /components/0/speed: expected a number, got \"x\"";
  EXPECT_EQ(f.content().RuntimeErrors(), std::vector<std::string>{error}) << "reported before anything spawns";
  GameObject* spawner = f.engine().Find("Spawner");
  ASSERT_NE(spawner, nullptr);
  const Prefab& spawn = spawner->GetComponent<Probe>()->spawn;
  // The field still counts as set although its template is broken; the failure shows only as a
  // null result from Instantiate.
  ASSERT_TRUE(spawn);
  EXPECT_EQ(f.engine().Instantiate(spawn), nullptr);
  EXPECT_EQ(f.content().RuntimeErrors().size(), 1u) << "once, however often it is asked for";
  // One line comes from the check at scene load and one from the Instantiate call above.
  EXPECT_EQ(Log::Count(error), 2);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace blueprint_test
}  // namespace stomp
