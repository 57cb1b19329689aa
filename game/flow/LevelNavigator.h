// LevelNavigator: the operations the result pages' buttons call to move between scenes:
// retry the current level, go on to the next one (back to the title after the last), or
// load a level by build index. Scene loads happen at the end of the frame.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class LevelNavigator : public Component {
 public:
  void Retry();
  void Next();
  void LoadLevel(int buildIndex);
  static void Reflect(TypeBuilder<LevelNavigator>& r);
};

}  // namespace stomp
