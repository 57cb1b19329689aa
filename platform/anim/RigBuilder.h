// RigBuilder: the animation rig of a character, as effects switch it on and off. It carries
// no constraints of its own; its enabled state is what callers use.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class RigBuilder : public Component {
 public:
  static void Reflect(TypeBuilder<RigBuilder>& r);
};

}  // namespace stomp
