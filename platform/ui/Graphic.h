// Graphic: base of drawn interface elements (Image, Text): colour and raycast target. The
// colour drawn is multiplied by the alpha of the enclosing canvas groups.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class RectTransform;
class Canvas;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;  // the nearest enclosing canvas
  // Alpha product of the canvas groups above (and on) this element.
  float groupAlpha() const;
  Color drawnColor() const;
  // Whether a raycast at the screen point hits it (groups may block raycasts).
  bool Raycast(Vector2 screenPoint) const;

  void Awake() override;
  static void Reflect(TypeBuilder<Graphic>& r);
};

}  // namespace stomp
