/*
 * Turns requests for a retry, the next level or a special street into scene loads, all exposed as
 * ops.
 */
#include "game/flow/LevelNavigator.h"

#include "game/flow/Levels.h"
#include "game/flow/Progress.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(LevelNavigator);
void LevelNavigator::Reflect(TypeBuilder<LevelNavigator>& r) {
  r.Op("Retry", &LevelNavigator::Retry);
  r.Op("Next", &LevelNavigator::Next);
  r.Op("LoadLevel", &LevelNavigator::LoadLevel);
  r.Op("Daily", &LevelNavigator::Daily);
  r.Op("Endless", &LevelNavigator::Endless);
}

void LevelNavigator::Retry() { LoadLevel(gameObject()->engine().activeSceneIndex()); }

void LevelNavigator::Next() {
  Engine& e = gameObject()->engine();
  // The next level is the current build index plus one: from 3 to 4, or to 0 when IsLevel rejects
  // 4.
  int next = e.activeSceneIndex() + 1;
  // After the last level (and from a street that is not a level) the title.
  LoadLevel(IsLevel(e.content(), next) ? next : 0);
}

void LevelNavigator::LoadLevel(int buildIndex) { gameObject()->engine().LoadScene(buildIndex); }

}  // namespace stomp

namespace stomp {

void LevelNavigator::Daily() { gameObject()->engine().LoadScene(kDailyScene); }

void LevelNavigator::Endless() {
  // Does nothing until the progress record is marked finished; Daily has no such condition.
  if (Progress::Get().finished) gameObject()->engine().LoadScene(kEndlessScene);
}

}  // namespace stomp
