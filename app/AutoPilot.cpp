#include "app/AutoPilot.h"

#include <cmath>

#include "game/actors/CarCon.h"
#include "game/actors/EnemyCon.h"
#include "game/actors/StreetActors.h"
#include "game/flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/ui/Slider.h"

namespace stomp {

STOMP_REGISTER(AutoPilot);
void AutoPilot::Reflect(TypeBuilder<AutoPilot>& r) {
  r.State("held", &AutoPilot::held_);
  r.State("waited", &AutoPilot::waited_);
  r.State("stops", &AutoPilot::stops_);
}

namespace {
constexpr float kArmHeight = 1.2f;  // a swinging foot above this crushes what it meets
constexpr float kSafeLow = 1.0f;    // below this the foot may be frozen (not armed yet)
constexpr float kSafeHigh = 1.9f;   // above this the foot clears every car roof
constexpr float kMargin = 0.25f;    // metres of clearance around cars and people
}  // namespace

void AutoPilot::Start() {
  Engine& e = gameObject()->engine();
  if (GameObject* g = e.FindWithTag("Player")) {
    root_ = g->transform();
    ani_ = g->GetComponent<Animator>();
  }
  if (GameObject* l = e.FindWithTag("LeftPoint")) left_ = l->transform();
  if (GameObject* r = e.FindWithTag("RightPoint")) right_ = r->transform();
  if (!ani_ || !left_ || !right_) Log::Warning("AutoPilot: no giant with an animator and two feet in this scene");
}

void AutoPilot::ReadClip() {
  clip_ = nullptr;
  clipTime_ = 0;
  Animator* a = ani_.get();
  if (!a || !a->controller) return;
  int s = a->controller->FindState(a->currentStateName());
  clip_ = s < 0 ? nullptr : a->controller->states[static_cast<size_t>(s)].clip.get();
  if (!clip_ || clip_->length <= 0) return;
  clipTime_ = std::fmod(a->normalizedTime() * clip_->length, clip_->length);
}

const AutoPilot::FootCurves& AutoPilot::CurvesOf(Transform* foot) const {
  const AnimationClip* c = Clip();
  if (c != curvesClip_) {
    curvesClip_ = c;
    leftCurves_ = rightCurves_ = FootCurves{};
    if (c) {
      for (const ClipCurve& cc : c->curves) {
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

Vector3 AutoPilot::FootAt(Transform* foot, float ahead) const {
  const AnimationClip* c = Clip();
  Vector3 local = foot->localPosition();
  float len = c->length, t0 = ClipTime(), t1 = t0 + ahead;
  float w = std::fmod(t1, len);
  const FootCurves& fc = CurvesOf(foot);
  if (fc.axis[0]) local.x = fc.axis[0]->Evaluate(w);
  if (fc.axis[1]) local.y = fc.axis[1]->Evaluate(w);
  if (fc.axis[2]) local.z = fc.axis[2]->Evaluate(w);
  // Root motion over the interval, across loop ends.
  float loops = std::floor(t1 / len);
  Vector3 cycle = c->RootPosition(len) - c->RootPosition(0);
  Vector3 delta = c->RootPosition(w) - c->RootPosition(t0) + cycle * loops;
  Transform* root = root_.get();
  return root->position() + root->rotation() * (delta + Vector3::Scale(local, root->localScale()));
}

AutoPilot::Landing AutoPilot::NextLanding() const {
  Landing out;
  const AnimationClip* c = Clip();
  if (!c || !root_ || !left_ || !right_) return out;
  float now = ClipTime(), best = 1e9f;
  for (const AnimationEvent& ev : c->events) {
    if (ev.functionName != "ZhenDongCharacater") continue;
    float dt = ev.time - now;
    if (dt <= 1e-4f) dt += c->length;
    best = std::min(best, dt);
  }
  if (best > 1e8f) return out;
  out.valid = true;
  out.inSeconds = best;
  // The landing foot is the one coming down from the air.
  float ly = FootAt(left_.get(), best - 0.08f).y, ry = FootAt(right_.get(), best - 0.08f).y;
  out.foot = ly > ry ? left_.get() : right_.get();
  return out;
}

void AutoPilot::ObserveActors() {
  long long f = Time::frameCount();
  float dt = Time::deltaTime();
  actors_.clear();
  // The street's kept list of actors, not every object of the scene.
  for (const Ref<Things>& entry : gameObject()->engine().GetModule<StreetActors>().live()) {
    Things* thing = entry.get();
    GameObject* g = thing->gameObject();
    if (!g->activeInHierarchy()) continue;
    if (g->GetComponent<Things>() != thing) continue;  // an object with two actor parts counts once
    auto* car = g->GetComponent<CarCon>();
    bool person = g->GetComponent<EnemyCon>() != nullptr;
    if (!car && !person) continue;
    Track& t = tracks_[g->GetInstanceID()];
    Vector3 p = g->transform()->position();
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

bool AutoPilot::Safe(const Landing& l) {
  if (!l.valid) return true;
  // The foot's trigger box, relative to the foot's origin.
  auto* footCol = l.foot->GetComponent<Collider>();
  if (!footCol) return true;
  Bounds fb = footCol->bounds();
  Vector3 off = fb.center - l.foot->position(), half = fb.extents;
  bool sawHigh = false;
  float lastY = l.foot->position().y;
  for (float a = 0; a <= l.inSeconds + 0.06f; a += 0.02f) {
    Vector3 foot = FootAt(l.foot, std::min(a, l.inSeconds)) + off;  // trigger centre
    sawHigh = sawHigh || foot.y - off.y > kArmHeight;
    // A rising foot leaves what it stood beside; only the way down can come onto a car.
    const bool rising = foot.y - off.y > lastY + 1e-4f;
    lastY = foot.y - off.y;
    if (!sawHigh && a < l.inSeconds - 0.35f) continue;  // not armed yet: harmless
    for (const Actor& act : actors_) {
      Vector3 p = act.last + act.velocity * a;
      if (act.car) {
        if (rising) continue;
        const Bounds& b = act.bounds;
        Vector3 c = b.center + (p - act.last);
        bool overX = std::fabs(c.x - foot.x) < b.extents.x + half.x + kMargin;
        bool overZ = std::fabs(c.z - foot.z) < b.extents.z + half.z + kMargin;
        bool overY = std::fabs(c.y - foot.y) < b.extents.y + half.y + 0.15f;
        if (overX && overZ && overY) return false;
      } else if (a >= l.inSeconds - 0.05f) {
        bool overX = std::fabs(p.x - foot.x) < half.x + 0.35f + kMargin;
        bool overZ = std::fabs(p.z - foot.z) < half.z + 0.35f + kMargin;
        if (overX && overZ) return false;
      }
    }
  }
  return true;
}

void AutoPilot::SetHeld(bool held) {
  if (held == held_) return;
  held_ = held;
  if (!held && outcome_ == Outcome::Playing) ++stops_;
  InputEvent ev;
  ev.kind = held ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
  ev.position = {0.5f, 0.3f};
  gameObject()->engine().GetModule<InputModule>().Push(ev);
}

// A decision is carried out `reaction` seconds after it is taken (at once for the bot).
void AutoPilot::Decide(bool held) {
  if (reaction <= 0) return SetHeld(held);
  const float now = Time::time();
  if (held != decided_) decided_ = held, decidedAt_ = now;
  if (decidedAt_ >= 0 && now - decidedAt_ >= reaction) {
    SetHeld(decided_);
    decidedAt_ = -1;
  }
}

void AutoPilot::UpdateOutcome() {
  if (outcome_ != Outcome::Playing) return;
  GameManager* gm = GameManager::instance.get();
  if (Log::Count("执行") > 0)
    outcome_ = Outcome::Won;
  else if (gm && gm->isGameOver)
    outcome_ = Outcome::Lost;
  if (outcome_ != Outcome::Playing) {
    decidedFrame_ = Time::frameCount();
    decidedTime_ = Time::time();
    progressAtEnd_ = progress();
  }
}

float AutoPilot::progress() const {
  if (progressAtEnd_ >= 0) return progressAtEnd_;
  GameManager* gm = GameManager::instance.get();
  return gm && gm->slider ? gm->slider->value() : 0.0f;
}

void AutoPilot::Update() {
  UpdateOutcome();
  if (!drive) return;
  ObserveActors();
  if (outcome_ != Outcome::Playing || !ani_ || !left_ || !right_) {
    SetHeld(false);
    return;
  }
  ReadClip();
  Landing l = NextLanding();
  bool safe = Safe(l);
  if (held_ && !safe) {
    float y = l.foot ? l.foot->position().y : 0;
    float yNext = l.foot ? FootAt(l.foot, 0.05f).y : 0;
    bool rising = yNext > y;
    Decide(!(y < kSafeLow || (y > kSafeHigh && rising)));
  } else {
    Decide(held_ ? true : safe);
  }
  waited_ = held_ ? 0 : waited_ + Time::deltaTime();
}

}  // namespace stomp
