// The giant's face on the shipped data, read from what the frame draws: exactly one of the
// five face meshes is in the main camera's draw list, the one of the moment. Walking on an
// empty street he looks neutral, a person standing where his foot will land scares him and the
// crush saddens him, a car his footfall throws makes him angry for a while, the finish
// makes him happy, and on the title he smiles.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "StreetLevel.h"
#include "game/giant/GiantMood.h"
#include "game/giant/TriggerEnemy.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/RenderModule.h"

namespace stomp::test {
namespace giant_mood_test {
namespace {

constexpr int kTitle = 0;
constexpr int kLevel1 = 1;

// The moods whose face mesh the last frame drew.
std::set<std::string> DrawnFaces(Engine& engine) {
  GameObject* giant = nullptr;
  for (GameObject* g : engine.AllObjects())
    if (g->GetComponent<GiantMood>()) giant = g;
  if (!giant) {
    ADD_FAILURE() << "no giant with a mood";
    return {};
  }
  const Transform* face = giant->GetComponent<GiantMood>()->face.get();
  std::set<const Mesh*> drawn;
  const DrawList& list = engine.GetModule<RenderModule>().lastDrawList();
  if (!list.passes.empty())
    for (const MeshBatch& b : list.passes.front().batches)
      if (!b.instances.empty()) drawn.insert(b.meshAsset);
  std::set<std::string> out;
  for (const Transform* c : face->children()) {
    const ModelRenderer* r = c->gameObject()->GetComponent<ModelRenderer>();
    if (r && r->mesh && drawn.count(r->mesh.get())) out.insert(c->gameObject()->name);
  }
  return out;
}

using Faces = std::set<std::string>;

// Holds the pointer until the foot of the third footfall swings armed above the street.
bool SwingingToThirdFootfall(StreetLevel& level) {
  level.Hold(true);
  return level.StepUntilFootfalls(2) && level.StepUntilSwingAbove(TriggerEnemy::kArmHeight);
}

TEST(GiantMood, TheTitleGiantSmiles) {
  Fixture title(STOMP_DATA_DIR);  // no level controller: the resting mood
  title.engine().SetActiveScene(title.content().SceneName(kTitle), kTitle);
  title.LoadScene(kTitle);
  title.Step(2);
  EXPECT_EQ(DrawnFaces(title.engine()), Faces{"Happy"});
}

TEST(GiantMood, WalkingNeutralThenHappyAtTheFinish) {
  StreetLevel level(kLevel1);
  level.Hold(true);
  level.Step(2);
  EXPECT_EQ(DrawnFaces(level.engine()), Faces{"Neutral"});
  ASSERT_TRUE(level.StepUntilFootfalls(3));
  level.Step();
  EXPECT_EQ(DrawnFaces(level.engine()), Faces{"Neutral"}) << "a footfall on an empty street is no reason";
  ASSERT_TRUE(level.StepUntilGameOver(2400));
  level.Step(2);
  EXPECT_EQ(DrawnFaces(level.engine()), Faces{"Happy"});
  level.Step(120);
  EXPECT_EQ(DrawnFaces(level.engine()), Faces{"Happy"}) << "the win's face stays";
}

TEST(GiantMood, APersonWhereTheFootWillLandScaresAndTheCrushSaddens) {
  const Footfall target = StreetLevel::CleanFootfall(kLevel1, 2);
  StreetLevel level(kLevel1);
  ASSERT_TRUE(SwingingToThirdFootfall(level));
  level.Step();
  EXPECT_EQ(DrawnFaces(level.engine()), Faces{"Neutral"});
  level.PlaceStill("templates/people/person0.json", {target.at.x, 0.0f, target.at.z});
  level.Step(3);
  EXPECT_EQ(DrawnFaces(level.engine()), Faces{"Scared"}) << "the warning comes before the foot";
  ASSERT_TRUE(level.StepUntilStreetFreezes(300));
  level.Step(2);
  EXPECT_EQ(DrawnFaces(level.engine()), Faces{"Sad"});
  level.Step(200);  // past the losing pause and the failed page
  EXPECT_EQ(DrawnFaces(level.engine()), Faces{"Sad"});
}

TEST(GiantMood, AThrownCarAngersForAWhile) {
  const Footfall target = StreetLevel::CleanFootfall(kLevel1, 2);
  StreetLevel level(kLevel1);
  ASSERT_TRUE(SwingingToThirdFootfall(level));
  // Beside the landing foot, away from the other one, driving along the avenue: within the
  // throw's reach at the footfall, never under a foot.
  const float side = target.at.x < 0 ? -2.6f : 2.6f;
  auto car = level.fx().content().LoadTemplate("templates/cars/sedan.json");
  GameObject* g = level.engine().Instantiate(*car);
  g->transform()->SetPosition({target.at.x + side, 0.4f, target.at.z});
  ASSERT_TRUE(level.StepUntilFootfalls(3));
  level.Step(2);
  EXPECT_EQ(DrawnFaces(level.engine()), Faces{"Angry"});
  const GiantMood* mood = level.engine().FindWithTag("Player")->GetComponent<GiantMood>();
  const int angry = static_cast<int>(mood->angryTime * 60);
  level.Hold(false);  // standing still, nothing else happens
  level.Step(angry - 10);
  EXPECT_EQ(DrawnFaces(level.engine()), Faces{"Angry"});
  level.Step(12);
  EXPECT_EQ(DrawnFaces(level.engine()), Faces{"Neutral"});
  EXPECT_FALSE(level.gm()->isGameOver);
}

}  // namespace
}  // namespace giant_mood_test
}  // namespace stomp::test
