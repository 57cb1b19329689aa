/*
 * Gives drawn elements their effective colour and their hit test. Both walk the canvas groups from
 * the element upwards through ForEachGroup: drawnColor multiplies in their alphas, and Raycast
 * stops at a group that lets pointers through before it tests the rectangle.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace stomp {

STOMP_REGISTER(Graphic);

void Graphic::Reflect(TypeBuilder<Graphic>& r) {
  r.Field("color", &Graphic::color);
  r.Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
  // Raycast and the drawing code use rectTransform() without a null check, so the component must
  // exist.
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

// Visits the enabled canvas groups from this element upwards until one ignores its parents.
template <class F>
static void ForEachGroup(const GameObject* g, F&& f) {
  for (const Transform* t = g->transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      CanvasGroup* cg = ComponentCast<CanvasGroup>::From(c.get());
      if (!cg || !cg->enabled()) continue;
      // The group that ignores its parents is itself still visited; the walk ends after it. The
      // callback can end it earlier by returning false.
      if (!f(*cg) || cg->ignoreParentGroups) return;
    }
  }
}

float Graphic::groupAlpha() const {
  float a = 1;
  ForEachGroup(gameObject(), [&](const CanvasGroup& cg) {
    // Clamped one by one, so an alpha of 2 cannot offset a parent's 0.5.
    a *= Mathf::Clamp01(cg.alpha);
    return true;
  });
  return a;
}

Color Graphic::drawnColor() const {
  Color c = color;
  c.a *= groupAlpha();
  return c;
}

bool Graphic::Raycast(Vector2 p) const {
  if (!raycastTarget || !isActiveAndEnabled()) return false;
  bool blocked = false;
  ForEachGroup(gameObject(), [&](const CanvasGroup& cg) {
    if (!cg.blocksRaycasts) blocked = true;
    return !blocked;
  });
  if (blocked) return false;
  if (hitAreaScale == 1) return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), p);
  // In the element's own space, around its pivot, as the unscaled element would hold it.
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), p, nullptr, local)) return false;
  // Shrinking the point equals enlarging the rectangle: at 0.9, a point at 54 becomes 48.6 and
  // hits an edge at 50.
  local = {local.x * hitAreaScale, local.y * hitAreaScale};
  Rect r = rectTransform()->rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace stomp
