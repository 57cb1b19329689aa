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
  if (!a || !a->controller) return;
  int s = a->controller->FindState(a->currentStateName());
  clip_ = s < 0 ? nullptr : a->controller->states[static_cast<size_t>(s)].clip.get();
  if (!clip_ || clip_->length <= 0) {
    clip_ = nullptr;
    return;
  }
  clipTime_ = std::fmod(a->normalizedTime() * clip_->length, clip_->length);
}

const StepForecast::FootCurves& StepForecast::CurvesOf(Transform* foot) const {
  if (clip_ != curvesClip_) {
    curvesClip_ = clip_;
    leftCurves_ = rightCurves_ = FootCurves{};
    if (clip_) {
      for (const ClipCurve& cc : clip_->curves) {
        for (auto [t, out] : {std::pair{left_.get(), &leftCurves_}, std::pair{right_.get(), &rightCurves_}}) {
          if (!t || cc.path != t->gameObject()->name) continue;
          if (cc.property == AnimatedProperty::PositionX) out->axis[0] = &cc.curve;
          if (cc.property == AnimatedProperty::PositionY) out->axis[1] = &cc.curve;
          if (cc.property == AnimatedProperty::PositionZ) out->axis[2] = &cc.curve;
        }
      }
    }
  }
  return foot == left_.get() ? leftCurves_ : rightCurves_;
}

// The foot's curves at that clip time plus the root motion until then, across loop ends.
Vector3 StepForecast::FootAt(Transform* foot, float ahead) const {
  const AnimationClip* c = clip_;
  if (!c || !foot) return foot ? foot->position() : Vector3{};
  Vector3 local = foot->localPosition();
  const float len = c->length, t0 = clipTime_, t1 = t0 + ahead;
  const float w = std::fmod(t1, len);
  const FootCurves& fc = CurvesOf(foot);
  if (fc.axis[0]) local.x = fc.axis[0]->Evaluate(w);
  if (fc.axis[1]) local.y = fc.axis[1]->Evaluate(w);
  if (fc.axis[2]) local.z = fc.axis[2]->Evaluate(w);
  const float loops = std::floor(t1 / len);
  const Vector3 cycle = c->RootPosition(len) - c->RootPosition(0);
  const Vector3 delta = c->RootPosition(w) - c->RootPosition(t0) + cycle * loops;
  const Transform* root = transform();
  return root->position() + root->rotation() * (delta + Vector3::Scale(local, root->localScale()));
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
  for (float a = 0; a <= l.inSeconds + 0.06f; a += 0.02f) {
    const Vector3 foot = FootAt(l.foot, std::min(a, l.inSeconds)) + off;  // trigger centre
    sawHigh = sawHigh || foot.y - off.y > kArmHeight;
    // A rising foot leaves what it stood beside; only the way down can come onto a car.
    const bool rising = foot.y - off.y > lastY + 1e-4f;
    lastY = foot.y - off.y;
    if (!sawHigh && a < l.inSeconds - 0.35f) continue;  // not armed yet: harmless
    for (const Actor& act : actors_) {
      const Vector3 p = act.last + act.velocity * (a + delay);
      if (act.car) {
        if (rising) continue;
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
  std::vector<float> ahead;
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
