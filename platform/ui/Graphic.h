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
  // Run-time: the hit area is the rectangle as it would be drawn at this fraction of the
  // element's scale. A pressed button that shrinks on screen sets it to its shrink, so the
  // finger that pressed it near its edge still releases over it.
  float hitAreaScale = 1;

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
