/*
 * Computes an element's rectangle from its anchors and its parent's rectangle, and keeps the
 * Transform's local position in step with anchoredPosition. Apart from the root's, sizes are not
 * cached: rect() climbs to the root and derives each rectangle on the way back. Layout remembers
 * the position it last wrote, which is how it recognises a move made by other code.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Canvas.h"

namespace stomp {

STOMP_REGISTER(RectTransform);

void RectTransform::Reflect(TypeBuilder<RectTransform>& r) {
  r.Field("anchorMin", &RectTransform::anchorMin);
  r.Field("anchorMax", &RectTransform::anchorMax);
  r.Field("pivot", &RectTransform::pivot);
  r.Field("anchoredPosition", &RectTransform::anchoredPosition);
  r.Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::Awake() { UpdateLayout(); }

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::RectUnder(const Rect* parent) const {
  Vector2 size = sizeDelta;
  if (isRoot_) {
    size = rootSize_;
  } else if (parent) {
    Vector2 ps = parent->size();
    // With x anchors 0 and 1, a parent 800 wide and sizeDelta.x of -20, the width is 800 * 1 - 20
    // = 780. Equal anchors have no span, so sizeDelta alone is the size.
    size = {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
  }
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const {
  const RectTransform* p = isRoot_ ? nullptr : parentRect();
  if (!p) return RectUnder(nullptr);
  const Rect pr = p->rect();
  return RectUnder(&pr);
}

Vector2 RectTransform::AnchorPivotPoint(const Rect& pr) const {
  // With a parent from x = -400, 800 wide, and anchors 0.25 and 0.75, lo is -200 and hi is 200; a
  // pivot of 0.5 then lands on 0.
  Vector2 lo{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
  Vector2 hi{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
  return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

void RectTransform::UpdateLayout() {
  const RectTransform* p = isRoot_ ? nullptr : parentRect();
  if (!p) return;  // the canvas places its root
  const Rect pr = p->rect();
  UpdateLayoutUnder(&pr);
}

void RectTransform::UpdateLayoutUnder(const Rect* parent) {
  if (isRoot_ || !parent) return;
  Vector2 base = AnchorPivotPoint(*parent);
  Vector3 local = transform()->localPosition();
  // Code that moved the Transform directly moved the element: keep that move.
  if (written_ && !(local == writtenLocal_)) anchoredPosition = {local.x - base.x, local.y - base.y};
  // Layout governs x and y only, so z is carried over from the Transform.
  Vector3 want{base.x + anchoredPosition.x, base.y + anchoredPosition.y, local.z};
  if (!(want == local)) transform()->SetLocalPosition(want);
  // Recorded even when the write was skipped, because the next pass compares against it to detect
  // an outside move.
  writtenLocal_ = want, written_ = true;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  // Absorbs any pending outside move first. Without this pass, the one below would read that move
  // back into anchoredPosition and lose `p`.
  UpdateLayout();
  anchoredPosition = p;
  UpdateLayout();
}

void RectTransform::SetSizeDelta(Vector2 s) { sizeDelta = s; }

namespace {
// The root's canvas places the root, then each element from the root down lays itself out.
void LayoutFromRoot(RectTransform* r) {
  if (RectTransform* p = r->parentRect())
    LayoutFromRoot(p);
  else if (Canvas* c = r->GetComponent<Canvas>())
    c->PlaceRoot();
  r->UpdateLayout();
}
}  // namespace

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  // Parents first, so that the corners follow this frame's layout.
  LayoutFromRoot(const_cast<RectTransform*>(this));
  Rect r = rect();
  Matrix4x4 m = transform()->localToWorldMatrix();
  out[0] = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
  out[1] = m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0});
  out[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
  out[3] = m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0});
}

}  // namespace stomp
