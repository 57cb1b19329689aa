/*
 * Turns button calls into scene loads by build index, with Retry and Next counting from the active
 * scene.
 */
#include "game/flow/LevelNavigator.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(LevelNavigator);
void LevelNavigator::Reflect(TypeBuilder<LevelNavigator>& r) {
  r.Op("Retry", &LevelNavigator::Retry);
  r.Op("Next", &LevelNavigator::Next);
  r.Op("LoadLevel", &LevelNavigator::LoadLevel);
}

void LevelNavigator::Retry() { LoadLevel(gameObject()->engine().activeSceneIndex()); }

void LevelNavigator::Next() {
  Engine& e = gameObject()->engine();
  // With 4 scenes, level 2 leads to 3, while level 3 gives 4, which is not below the count, so
  // scene 0 loads.
  int next = e.activeSceneIndex() + 1;
  int count = e.content() ? e.content()->SceneCount() : 0;
  LoadLevel(next < count ? next : 0);
}

void LevelNavigator::LoadLevel(int buildIndex) { gameObject()->engine().LoadScene(buildIndex); }

}  // namespace stomp
