// LevelNavigator: the operations the result pages' buttons call to move between scenes:
// retry the current level, go on to the next one (back to the title after the last), or
// load a level by build index, walk the street of the day or (once the last level is won)
// the endless street. Scene loads happen at the end of the frame.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class LevelNavigator : public Component {
 public:
  void Retry();
  void Next();
  void LoadLevel(int buildIndex);
  void Daily();
  void Endless();  // does nothing before the last level is won
  static void Reflect(TypeBuilder<LevelNavigator>& r);
};

}  // namespace stomp
