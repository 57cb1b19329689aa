// RectTransformUtility: conversions between screen points and interface rectangles.
#pragma once

#include "platform/core/Math.h"

namespace stomp {

class RectTransform;
class Camera;

class RectTransformUtility {
 public:
  // The screen point (pixels, origin bottom-left) in `rect`'s local space. False when the
  // point cannot be mapped (a degenerate rectangle). `cam` is unused for screen-space canvases.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                 Vector2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
};

}  // namespace stomp
