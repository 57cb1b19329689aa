#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/CanvasModule.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace stomp {

STOMP_REGISTER(Canvas);

void Canvas::Reflect(TypeBuilder<Canvas>& r) {
  r.Field("referenceResolution", &Canvas::referenceResolution);
  r.Field("scaleWithScreenSize", &Canvas::scaleWithScreenSize);
  r.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  r.Field("fitReference", &Canvas::fitReference);
  r.Field("constantScaleFactor", &Canvas::constantScaleFactor);
  r.Field("sortingOrder", &Canvas::sortingOrder);
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
  UpdateLayout();
}

void Canvas::OnEnable() {
  gameObject()->engine().GetModule<CanvasModule>().Enrol(this);
  gameObject()->engine().GetModule<EventSystem>();  // a canvas is what makes pointer events matter
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

Vector2 Canvas::screenSize() const {
  auto& rm = gameObject()->engine().GetModule<RenderModule>();
  return {static_cast<float>(rm.screenWidth()), static_cast<float>(rm.screenHeight())};
}

float Canvas::scaleFactor() const {
  if (!scaleWithScreenSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
  Vector2 s = screenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || s.x <= 0 || s.y <= 0) return 1.0f;
  if (fitReference) return std::min(s.x / referenceResolution.x, s.y / referenceResolution.y);
  // Blend in log space so that matching halfway treats doubling and halving alike.
  float lw = std::log2(s.x / referenceResolution.x), lh = std::log2(s.y / referenceResolution.y);
  return std::exp2(Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
}

// Parents before children; each element's rectangle is worked out once and handed down
// (`rect`: the rectangle of `t`'s element, null when `t` is no element).
static void LayoutBelow(Transform* t, const Rect* rect) {
  for (Transform* c : t->children()) {
    RectTransform* rt = c->gameObject()->GetComponent<RectTransform>();
    Rect own;
    if (rt) {
      rt->UpdateLayoutUnder(rect);
      own = rt->RectUnder(rect);
    }
    LayoutBelow(c, rt ? &own : nullptr);
  }
}

void Canvas::UpdateLayout() {
  PlaceRoot();
  RectTransform* rt = rectTransform();
  const Rect root = rt ? rt->rect() : Rect{};
  LayoutBelow(transform(), rt ? &root : nullptr);
}

void Canvas::PlaceRoot() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float k = scaleFactor();
  Vector2 s = screenSize();
  rt->pivot = {0.5f, 0.5f};
  rt->SetRootSize({s.x / k, s.y / k});
  // The root's world space is screen pixels: centre of the screen, scaled by the factor.
  transform()->SetPosition({s.x * 0.5f, s.y * 0.5f, 0});
  if (!(transform()->localScale() == Vector3{k, k, k})) transform()->SetLocalScale({k, k, k});
}

}  // namespace stomp
