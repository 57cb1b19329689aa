// Volume: a screen effect blended in by `weight` (0..1): vignette and colour grade. The
// effects of all enabled global volumes add up by weight.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

template <class S>
class StructBuilder;

class Volume : public Component {
 public:
  struct Profile {
    float vignetteIntensity = 0;  // 0..1: darkening at the corners
    Color vignetteColor = Color::Black();
    Color colorFilter = Color::White();  // multiplies the picture
    float saturation = 0;                // -1 grey .. +1 double
    float postExposure = 0;              // stops
    static void Reflect(StructBuilder<Profile>& b);
  };

  float weight = 1;
  bool isGlobal = true;
  int priority = 0;
  Profile profile;

  void OnEnable() override;
  static void Reflect(TypeBuilder<Volume>& r);
};

}  // namespace stomp
