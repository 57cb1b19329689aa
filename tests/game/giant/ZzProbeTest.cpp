/*
 * Loads the feet scene twice and prints whether the first load's right foot object outlives the
 * reload, both at once and one frame later, with object counts.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "game/giant/LevelFixture.h"
namespace stomp {
using LF = test::LevelFixture;
TEST_F(LF, ZzReload) {
  Load(test::kFeet);
  fx.Step(1);
  Transform* oldRight = right();
  Ref<GameObject> oldObj(oldRight->gameObject());
  Load(test::kFeet);
  printf("old alive after reload: %d, same right: %d, objects %zu\n", (bool)oldObj, right() == oldRight,
         fx.engine().AllObjects().size());
  fx.Step(1);
  printf("after step: old alive %d objects %zu\n", (bool)oldObj, fx.engine().AllObjects().size());
}
}
