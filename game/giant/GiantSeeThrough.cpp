/*
 * Fades the giant's drawn parts while his body box lies on the line from the camera to the landing
 * ring or a nearby actor. Start gathers the renderers and their colours. Each LateUpdate then asks
 * Covering, which tries targets with Hides until one is hidden, moves shown_ toward the wanted
 * opacity and calls Apply if it changed. parts_ and colors_ run in parallel, so an index must mean
 * the same renderer in both.
 */
#include "game/giant/GiantSeeThrough.h"

#include <algorithm>
#include <cmath>

#include "game/actors/StreetActors.h"
#include "game/actors/Things.h"
#include "game/giant/LandingMark.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(GiantSeeThrough);
void GiantSeeThrough::Reflect(TypeBuilder<GiantSeeThrough>& r) {
  r.Field("body", &GiantSeeThrough::body);
  r.Field("renderers", &GiantSeeThrough::renderers);
  r.Field("center", &GiantSeeThrough::center);
  r.Field("extents", &GiantSeeThrough::extents);
  r.Field("alpha", &GiantSeeThrough::alpha);
  r.Field("fadeTime", &GiantSeeThrough::fadeTime);
  r.Field("range", &GiantSeeThrough::range);
  r.State("covering", &GiantSeeThrough::covering_);
  r.State("shown", &GiantSeeThrough::shown_);
}

void GiantSeeThrough::Start() {
  Engine& e = gameObject()->engine();
  if (GameObject* g = e.FindWithTag("MainCamera")) camera_ = g->GetComponent<Camera>();
  mark_ = GetComponent<LandingMark>();
  auto add = [this](Renderer* r) {
    parts_.emplace_back(r);
    colors_.push_back(r->EffectiveColor());
  };
  if (body)
    for (Renderer* r : body->gameObject()->GetComponentsInChildren<Renderer>()) add(r);
  for (const Ref<Renderer>& r : renderers)
    if (r) add(r.get());
}

// Whether the segment from the eye to the target crosses the body's box (slabs, in the
// giant's own space).
bool GiantSeeThrough::Hides(Vector3 eye, Vector3 target) const {
  const Transform* t = transform();
  const Quaternion toLocal = t->rotation().Inverse();
  // Position and rotation are undone but scale is not, so center and extents count in world units
  // along the giant's axes.
  const Vector3 a = toLocal * (eye - t->position()) - center;
  const Vector3 d = toLocal * (target - t->position()) - center - a;
  // lo to hi is the share of the segment inside the slabs tested so far. With z running from 10 to
  // -10 and a half-depth of 0.9, it narrows to about 0.455 to 0.545.
  float lo = 0, hi = 1;
  const float o[3] = {a.x, a.y, a.z}, v[3] = {d.x, d.y, d.z}, h[3] = {extents.x, extents.y, extents.z};
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing would blow up, and the segment is either between
    // them all along or misses the box.
    if (std::fabs(v[i]) < 1e-6f) {
      if (std::fabs(o[i]) > h[i]) return false;
      continue;
    }
    float t0 = (-h[i] - o[i]) / v[i], t1 = (h[i] - o[i]) / v[i];
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo > hi) return false;
  }
  return hi > 0 && lo < 1;
}

bool GiantSeeThrough::Covering(Vector3 eye) const {
  if (LandingMark* m = mark_.get())
    if (m->ring && m->ring->gameObject()->activeInHierarchy() && Hides(eye, m->ring->position())) return true;
  const Vector3 g = transform()->position();
  for (const Ref<Things>& entry : gameObject()->engine().GetModule<StreetActors>().live()) {
    const GameObject* o = entry->gameObject();
    if (!o->activeInHierarchy()) continue;
    const Vector3 p = o->transform()->position();
    // A square, not a circle: at range 12 an actor 11 off on both axes still counts.
    if (std::fabs(p.x - g.x) > range || std::fabs(p.z - g.z) > range) continue;
    if (Hides(eye, p + Vector3{0, 0.5f, 0})) return true;
  }
  return false;
}

void GiantSeeThrough::Apply(float a) {
  static const PropertyId kColor = PropertyToID("_Color");
  for (size_t i = 0; i < parts_.size(); ++i) {
    Renderer* r = parts_[i].get();
    if (!r) continue;
    // One block kept for every part: copying into it reuses its storage, so a fade
    // allocates nothing once each part has had its colour set.
    r->GetPropertyBlock(block_);
    Color c = colors_[i];
    // Scaled from the stored colour, so repeated fades do not compound: an own alpha of 0.8 at
    // 0.35 gives 0.28.
    c.a *= a;
    block_.SetColor(kColor, c);
    r->SetPropertyBlock(block_);
  }
}

void GiantSeeThrough::LateUpdate() {
  if (!camera_ || parts_.empty()) return;
  covering_ = Covering(camera_->transform()->position());
  const float target = covering_ ? alpha : 1.0f;
  const float step = fadeTime > 0 ? Time::unscaledDeltaTime() / fadeTime : 1.0f;
  // Scaled by the whole way, so a full fade lasts fadeTime: at alpha 0.35 and a step of 0.2,
  // shown_ moves 0.13 a frame for five frames. The clamp lands exactly on the target, which lets
  // the equality test below end the writes.
  const float next =
      shown_ < target ? std::min(target, shown_ + step * (1 - alpha)) : std::max(target, shown_ - step * (1 - alpha));
  if (next == shown_) return;
  shown_ = next;
  Apply(shown_);
}

}  // namespace stomp
