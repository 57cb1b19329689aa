// RectTransform: the layout rectangle of an interface element, a component beside its
// Transform. The element's pivot sits at the point between its anchors (fractions of the
// parent's rectangle) chosen by `pivot`, plus anchoredPosition; its size is the anchor span
// plus sizeDelta. Layout writes the Transform's local position; a local position written by
// other code is read back into anchoredPosition, so both stay in step.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ReflectFwd.h"

namespace stomp {

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  void SetAnchoredPosition(Vector2 p);
  void SetSizeDelta(Vector2 s);
  // The rectangle in the element's local space (pivot at the origin).
  Rect rect() const;
  // World corners: bottom-left, top-left, top-right, bottom-right (as Unity orders them).
  void GetWorldCorners(Vector3 out[4]) const;
  Vector2 size() const { return rect().size(); }
  // The parent's RectTransform, or null for a root (the canvas).
  RectTransform* parentRect() const;
  // Writes the Transform from the layout (parents first); the canvas calls it each frame.
  void UpdateLayout();
  // The same two for a walk from the root down that already knows the parent element's
  // rectangle (null: the parent is not an element), without looking it up again.
  Rect RectUnder(const Rect* parent) const;
  void UpdateLayoutUnder(const Rect* parent);
  // Set by the canvas for its own root rectangle (screen size over the scale factor).
  void SetRootSize(Vector2 size) { rootSize_ = size, isRoot_ = true; }

  void Awake() override;
  static void Reflect(TypeBuilder<RectTransform>& r);

 private:
  // Where anchoredPosition (0, 0) puts the pivot within the parent's rectangle.
  Vector2 AnchorPivotPoint(const Rect& parent) const;
  Vector2 rootSize_;
  bool isRoot_ = false;
  bool written_ = false;
  Vector3 writtenLocal_;
};

}  // namespace stomp
