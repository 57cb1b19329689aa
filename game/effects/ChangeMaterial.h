// ChangeMaterial: data only, no fields; a marker that level data may place on an object.
#pragma once

#include "platform/data/ReflectFwd.h"
#include "platform/scene/Component.h"

namespace stomp {

class ChangeMaterial : public Component {
 public:
  static void Reflect(TypeBuilder<ChangeMaterial>& r);
};

}  // namespace stomp
