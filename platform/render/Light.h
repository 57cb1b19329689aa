// Light: a directional light (the sun; the first one with shadows casts the scene shadow)
// or a point light with a range. The renderer lights a scene with its first directional
// light and the point lights nearest the camera.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

enum class LightType { Directional, Point };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1;
  float range = 10;
  bool shadows = true;
  // Directional: the share of the sky's and the street's bounce light that reaches shade
  // (1: a day's; a night scene turns it down with its moon).
  float ambient = 1;

  void OnEnable() override;
  static void Reflect(TypeBuilder<Light>& r);
};

}  // namespace stomp
