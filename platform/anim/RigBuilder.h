// RigBuilder: the animation rig of a character, as effects switch it on and off. It carries
// no constraints of its own; its enabled state is what callers use.
#pragma once

#include "platform/data/ReflectFwd.h"
#include "platform/scene/Component.h"

namespace stomp {

class RigBuilder : public Component {
 public:
  static void Reflect(TypeBuilder<RigBuilder>& r);
};

}  // namespace stomp
