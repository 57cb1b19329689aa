// AnimationRigUtils: data only; a rig helper marker that level data may place on a character.
#pragma once

#include <vector>

#include "platform/data/ReflectFwd.h"
#include "platform/scene/Component.h"

namespace stomp {

class AnimationRigUtils : public Component {
 public:
  static void Reflect(TypeBuilder<AnimationRigUtils>& r);

 private:
  std::vector<Ref<Transform>> childrenToAdd;  // not stored; nothing fills or reads it
};

}  // namespace stomp
