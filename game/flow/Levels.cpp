/*
 * Counts levels by walking the scene list from index 1 to the first street or the end, so the
 * levels must stand together right after the title.
 */
#include "game/flow/Levels.h"

#include "platform/scene/Template.h"

namespace stomp {

namespace {
bool IsStreet(const std::string& name) { return name == kDailyScene || name == kEndlessScene; }
}  // namespace

int LevelCount(const ContentProvider* content) {
  if (!content) return 0;
  int n = 0;
  while (n + 1 < content->SceneCount() && !IsStreet(content->SceneName(n + 1))) ++n;
  return n;
}

bool IsLevel(const ContentProvider* content, int buildIndex) {
  return buildIndex >= 1 && buildIndex <= LevelCount(content);
}

}  // namespace stomp
