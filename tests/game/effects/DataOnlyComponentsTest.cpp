/*
 * Builds one object from JSON with an Animator and three effect components, then clones it, to
 * check that level data can place these components and that a reference between parts of one
 * object leads into the copy after cloning.
 */
#include <gtest/gtest.h>

#include "game/effects/AnimationRigUtils.h"
#include "game/effects/ChangeMaterial.h"
#include "game/effects/FXCharacter.h"
#include "platform/anim/Animator.h"
#include "support/Fixture.h"

namespace stomp {
namespace data_only_components_test {
namespace {

using test::Fixture;

TEST(DataOnlyComponents, LevelDataPlacesThemAndClonesKeepTheirReferences) {
  Fixture f;
  GameObject* g = f.BuildOne(R"({"id": "hero", "name": "Hero", "components": [
      {"type": "Animator"}, {"type": "FXCharacter", "animator": {"ref": "hero", "component": "Animator"}},
      {"type": "AnimationRigUtils"}, {"type": "ChangeMaterial"}]})");
  EXPECT_EQ(g->GetComponent<FXCharacter>()->animator.get(), g->GetComponent<Animator>());
  EXPECT_NE(g->GetComponent<AnimationRigUtils>(), nullptr);
  EXPECT_NE(g->GetComponent<ChangeMaterial>(), nullptr);
  // The source's field points at its own Animator, so the clone's field has to be redirected to
  // the clone's Animator; a plain copy would still name the source's.
  GameObject* copy = f.engine().Instantiate(Prefab{nullptr, Ref<GameObject>(g)});
  EXPECT_EQ(copy->GetComponent<FXCharacter>()->animator.get(), copy->GetComponent<Animator>());
  f.Step(3);
}

}  // namespace
}  // namespace data_only_components_test
}  // namespace stomp
