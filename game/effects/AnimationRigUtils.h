// AnimationRigUtils: data only; a rig helper marker that level data may place on a character.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class AnimationRigUtils : public Component {
 public:
  static void Reflect(TypeBuilder<AnimationRigUtils>& r);

 private:
  std::vector<Ref<Transform>> childrenToAdd;  // not stored; nothing fills or reads it
};

}  // namespace stomp
