#include "game/giant/StepForecast.h"

#include <algorithm>
#include <cmath>

#include "game/actors/CarCon.h"
#include "game/actors/EnemyCon.h"
#include "game/actors/StreetActors.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(StepForecast);
void StepForecast::Reflect(TypeBuilder<StepForecast>& r) {
  r.State("safe", &StepForecast::safe0_);
  r.State("nextSafe", &StepForecast::safe1_);
}

namespace {
constexpr float kArmHeight = 1.2f;  // a swinging foot above this crushes what it meets
constexpr float kMargin = 0.25f;    // metres of clearance around cars and people
}  // namespace

StepForecast* StepForecast::Of(Engine& engine) {
  GameObject* giant = engine.FindWithTag("Player");
  if (!giant || !giant->GetComponent<Animator>()) return nullptr;
  if (auto* f = giant->GetComponent<StepForecast>()) return f;
  return giant->AddComponent<StepForecast>();
}

void StepForecast::Start() {
  Engine& e = gameObject()->engine();
  ani_ = GetComponent<Animator>();
  if (GameObject* l = e.FindWithTag("LeftPoint")) left_ = l->transform();
  if (GameObject* r = e.FindWithTag("RightPoint")) right_ = r->transform();
}

void StepForecast::ReadClip() {
  clip_ = nullptr;
  clipTime_ = 0;
  Animator* a = ani_.get();
  if (a && a->controller) {
    int s = a->controller->FindState(a->currentStateName());
    clip_ = s < 0 ? nullptr : a->controller->states[static_cast<size_t>(s)].clip.get();
    if (clip_ && clip_->length <= 0) clip_ = nullptr;
  }
  if (!clip_) return;
  clipTime_ = std::fmod(a->normalizedTime() * clip_->length, clip_->length);
  FindCurves();
  rootAtNow_ = RootAt(clipTime_);
}

void StepForecast::FindCurves() {
  if (clip_ == curvesClip_) return;
  curvesClip_ = clip_;
  leftCurves_ = rightCurves_ = rootCurves_ = FootCurves{};
  const std::string* left = left_ ? &left_->gameObject()->name : nullptr;
  const std::string* right = right_ ? &right_->gameObject()->name : nullptr;
  for (const ClipCurve& cc : clip_->curves) {
    const int axis = static_cast<int>(cc.property) - static_cast<int>(AnimatedProperty::PositionX);
    if (axis < 0 || axis > 2) continue;
    if (cc.path.empty()) rootCurves_.axis[axis] = &cc.curve;  // as AnimationClip::RootPosition reads it
    if (left && cc.path == *left) leftCurves_.axis[axis] = &cc.curve;
    if (right && cc.path == *right) rightCurves_.axis[axis] = &cc.curve;
  }
  cycle_ = RootAt(clip_->length) - RootAt(0);
}

Vector3 StepForecast::RootAt(float t) const {
  Vector3 p;
  for (int i = 0; i < 3; ++i)
    if (rootCurves_.axis[i]) p[i] = rootCurves_.axis[i]->Evaluate(t);
  return p;
}

StepForecast::Path StepForecast::PathOf(Transform* foot) const {
  const Transform* root = transform();
  return {foot == left_.get() ? &leftCurves_ : &rightCurves_, foot->localPosition(), root->position(), root->rotation(),
          root->localScale()};
}

Vector3 StepForecast::FootAt(Transform* foot, float ahead) const {
  if (!clip_ || !foot) return foot ? foot->position() : Vector3{};
  return FootAt(PathOf(foot), ahead);
}

// The foot's curves at that clip time plus the root motion until then, across loop ends.
Vector3 StepForecast::FootAt(const Path& p, float ahead) const {
  const float len = clip_->length, t1 = clipTime_ + ahead;
  const float w = std::fmod(t1, len);
  Vector3 local = p.local;
  for (int i = 0; i < 3; ++i)
    if (p.curves->axis[i]) local[i] = p.curves->axis[i]->Evaluate(w);
  const float loops = std::floor(t1 / len);
  const Vector3 delta = RootAt(w) - rootAtNow_ + cycle_ * loops;
  return p.rootPosition + p.rootRotation * (delta + Vector3::Scale(local, p.rootScale));
}

void StepForecast::ObserveActors() {
  const long long f = Time::frameCount();
  const float dt = Time::deltaTime();
  actors_.clear();
  // The street's kept list of actors, not every object of the scene.
  for (const Ref<Things>& entry : gameObject()->engine().GetModule<StreetActors>().live()) {
    Things* thing = entry.get();
    GameObject* g = thing->gameObject();
    if (!g->activeInHierarchy()) continue;
    if (g->GetComponent<Things>() != thing) continue;  // an object with two actor parts counts once
    auto* car = g->GetComponent<CarCon>();
    const bool person = g->GetComponent<EnemyCon>() != nullptr;
    if (!car && !person) continue;
    Track& t = tracks_[g->GetInstanceID()];
    const Vector3 p = g->transform()->position();
    if (t.frame == f - 1 && dt > 0) t.velocity = Vector3::Lerp(t.velocity, (p - t.last) / dt, 0.6f);
    t.last = p;
    t.frame = f;
    // What the prediction needs of it this frame: a driving car with its box, or a person.
    Actor a{t.last, t.velocity, false, {}};
    if (car && car->isActiveAndEnabled()) {
      if (car->isFly) continue;
      auto* col = g->GetComponent<Collider>();
      if (!col) continue;
      a.car = true;
      a.bounds = col->bounds();
    } else if (!person) {
      continue;
    }
    actors_.push_back(a);
  }
  std::erase_if(tracks_, [&](const auto& kv) { return kv.second.frame != f; });
}

// Walks the foot's way to the landing: once armed (lifted high, or near the end), a car it
// comes down onto or a person it lands on makes the footfall unsafe.
bool StepForecast::Safe(const Landing& l, float delay) const {
  if (!l.valid || !l.foot) return true;
  auto* footCol = l.foot->GetComponent<Collider>();
  if (!footCol) return true;
  const Bounds fb = footCol->bounds();
  const Vector3 off = fb.center - l.foot->position(), half = fb.extents;
  bool sawHigh = false;
  float lastY = l.foot->position().y;
  const Path path = PathOf(l.foot);
  // The foot's way in steps of 0.02 s, from where it is armed: where it is then, and the box
  // about all of those places.
  std::vector<WaySample>& way = way_;
  way.clear();
  Vector3 lo{1e30f, 0, 1e30f}, hi{-1e30f, 0, -1e30f};
  for (float a = 0; a <= l.inSeconds + 0.06f; a += 0.02f) {
    const Vector3 foot = (clip_ ? FootAt(path, std::min(a, l.inSeconds)) : l.foot->position()) + off;  // trigger centre
    sawHigh = sawHigh || foot.y - off.y > kArmHeight;
    // A rising foot leaves what it stood beside; only the way down can come onto a car.
    const bool rising = foot.y - off.y > lastY + 1e-4f;
    lastY = foot.y - off.y;
    if (!sawHigh && a < l.inSeconds - 0.35f) continue;  // not armed yet: harmless
    way.push_back({a, foot, rising});
    lo.x = std::min(lo.x, foot.x), lo.z = std::min(lo.z, foot.z);
    hi.x = std::max(hi.x, foot.x), hi.z = std::max(hi.z, foot.z);
  }
  if (way.empty()) return true;
  const float first = way.front().a + delay, last = way.back().a + delay;
  for (const Actor& act : actors_) {
    // Where the actor goes meanwhile (its box's centre for a car), with some room for the
    // rounding of each step's own sum: one that never comes near the foot's box is passed.
    const Vector3 base = act.car ? act.bounds.center : act.last;
    const Vector3 from = base + act.velocity * first, to = base + act.velocity * last;
    const Vector3 reach = act.car ? act.bounds.extents + half + Vector3{kMargin, 0, kMargin}
                                  : half + Vector3{0.35f + kMargin, 0, 0.35f + kMargin};
    constexpr float kRoom = 0.05f;
    if (std::max(from.x, to.x) + reach.x + kRoom < lo.x || std::min(from.x, to.x) - reach.x - kRoom > hi.x ||
        std::max(from.z, to.z) + reach.z + kRoom < lo.z || std::min(from.z, to.z) - reach.z - kRoom > hi.z)
      continue;
    for (const WaySample& w : way) {
      const float a = w.a;
      const Vector3& foot = w.foot;
      const Vector3 p = act.last + act.velocity * (a + delay);
      if (act.car) {
        if (w.rising) continue;
        const Bounds& b = act.bounds;
        const Vector3 c = b.center + (p - act.last);
        const bool overX = std::fabs(c.x - foot.x) < b.extents.x + half.x + kMargin;
        const bool overZ = std::fabs(c.z - foot.z) < b.extents.z + half.z + kMargin;
        const bool overY = std::fabs(c.y - foot.y) < b.extents.y + half.y + 0.15f;
        if (overX && overZ && overY) return false;
      } else if (a >= l.inSeconds - 0.05f) {
        const bool overX = std::fabs(p.x - foot.x) < half.x + 0.35f + kMargin;
        const bool overZ = std::fabs(p.z - foot.z) < half.z + 0.35f + kMargin;
        if (overX && overZ) return false;
      }
    }
  }
  return true;
}

bool StepForecast::DangerAhead() const {
  for (const Landing& l : landings_)
    if (l.valid && !l.safe) return true;
  return false;
}

bool StepForecast::SafeAfter(int k, float delay) const {
  return delay <= 0 ? landing(k).safe : Safe(landing(k), delay);
}

void StepForecast::Refresh() {
  const long long f = Time::frameCount();
  if (refreshed_ == f) return;
  refreshed_ = f;
  ObserveActors();
  ReadClip();
  for (Landing& l : landings_) l = Landing{};
  if (!clip_ || !left_ || !right_) return;
  // The footfall events ahead of the clip's time, nearest first, the loop repeated.
  std::vector<float>& ahead = ahead_;
  ahead.clear();
  float since = 1e9f;
  for (const AnimationEvent& ev : clip_->events) {
    if (ev.functionName != kFootfallEvent) continue;
    float dt = ev.time - clipTime_;
    if (dt <= 1e-4f) dt += clip_->length;
    ahead.push_back(dt);
    since = std::min(since, clip_->length - dt);
  }
  if (ahead.empty()) return;
  std::sort(ahead.begin(), ahead.end());
  const size_t n = ahead.size();
  // The landing foot is the one coming down from the air; the feet take turns.
  const float before = ahead[0] - 0.08f;
  Transform* foot = FootAt(left_.get(), before).y > FootAt(right_.get(), before).y ? left_.get() : right_.get();
  for (int k = 0; k < kAhead; ++k) {
    Landing& l = landings_[k];
    l.valid = true;
    l.inSeconds = ahead[static_cast<size_t>(k) % n] + clip_->length * static_cast<float>(static_cast<size_t>(k) / n);
    l.sinceSeconds = k == 0 ? since : 0;
    l.foot = k % 2 == 0 ? foot : (foot == left_.get() ? right_.get() : left_.get());
    l.at = FootAt(l.foot, l.inSeconds);
    l.safe = Safe(l);
  }
  safe0_ = landings_[0].safe;
  safe1_ = landings_[1].safe;
}

}  // namespace stomp
