// ChangeMaterial: data only, no fields; a marker that level data may place on an object.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class ChangeMaterial : public Component {
 public:
  static void Reflect(TypeBuilder<ChangeMaterial>& r);
};

}  // namespace stomp
