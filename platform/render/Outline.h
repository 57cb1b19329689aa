// Outline: draws a coloured rim of OutlineWidth pixels around the renderers of its object.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class Outline : public Component {
 public:
  float OutlineWidth = 2;
  Color OutlineColor = Color::White();

  void OnEnable() override;
  static void Reflect(TypeBuilder<Outline>& r);
};

}  // namespace stomp
