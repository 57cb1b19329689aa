/*
 * Maps screen points into an element's local space and tests them against its rectangle. The
 * containment test goes through the conversion, which also refreshes the layout.
 */
#include "platform/ui/RectTransformUtility.h"

#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace stomp {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera*, Vector2& localPoint) {
  if (!rect) return false;
  Vector3 corners[4];
  rect->GetWorldCorners(corners);  // brings the layout up to date
  Vector3 s = rect->transform()->lossyScale();
  // A scale near zero on x or y cannot be inverted usefully, so the point is refused and
  // localPoint stays untouched.
  if (std::fabs(s.x) < 1e-8f || std::fabs(s.y) < 1e-8f) return false;
  // Screen-space canvases live in pixel space at z = 0.
  Vector3 local = rect->transform()->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
  localPoint = {local.x, local.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, nullptr, local)) return false;
  Rect r = rect->rect();
  // Edges are inclusive, so a point on a border shared by two elements is inside both.
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace stomp
