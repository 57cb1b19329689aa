/*
 * Runs a controller's state machine on one object and turns the clips of its states into transform
 * writes, root motion and events. The path through a frame is Advance: it moves one playhead, or
 * two during a cross-fade, then may take a transition, writes the pose, moves the object and sends
 * events. The parameters that callers set by name are read only when transitions are checked.
 * Parameters, playheads and bindings belong to the controller recorded in started_, so the code
 * that indexes them first goes through EnsureStarted or compares that pointer.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationModule.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflect.h"

namespace stomp {

STOMP_REGISTER(Animator);

namespace {
std::string GetStateName(const Animator& a) { return a.currentStateName(); }
float GetNormalizedTime(const Animator& a) { return a.normalizedTime(); }
}  // namespace

void Animator::Reflect(TypeBuilder<Animator>& r) {
  r.Base<Component>();
  r.Field("controller", &Animator::controller);
  r.Field("speed", &Animator::speed);
  r.Field("applyRootMotion", &Animator::applyRootMotion);
  r.Property<std::string>("state", &GetStateName, nullptr, false);
  r.Property<float>("normalizedTime", &GetNormalizedTime, nullptr, false);
  r.State("parameters", &Animator::params_);
  r.Op("SetTrigger", &Animator::SetTrigger);
  r.Op("ResetTrigger", &Animator::ResetTrigger);
  r.Op("Play", &Animator::Play);
}

// Enabling leaves the playheads alone, so an animator that was disabled in mid-clip resumes from
// the same time. A second Add of the same animator is ignored by the module.
void Animator::OnEnable() { gameObject()->engine().GetModule<AnimationModule>().Add(this); }

// Remove only blanks the animator's slot in the module's list, so this may run from an event while
// the module is walking its animators.
void Animator::OnDisable() {
  if (auto* m = gameObject()->engine().FindModule<AnimationModule>()) m->Remove(this);
}

// The key, not the text, decides what counts as a repeat: a missing parameter is reported once per
// name, whichever call asked for it. Changing the controller does not clear the list.
void Animator::WarnOnce(const std::string& key, const std::string& text) {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Log::Warning("Animator on '" + name() + "': " + text);
}

// [SECTION] controller and parameters

void Animator::SetController(AssetRef<AnimatorController> c) {
  // Clearing started_ forces a restart even when the same controller is assigned again;
  // EnsureStarted would otherwise see an equal pointer and keep the old state.
  controller = std::move(c);
  started_ = nullptr;
  EnsureStarted();
}

// Notices a controller assigned straight to the public field by comparing pointers, and drops
// everything derived from the old one. It is cheap when nothing changed, so each entry point can
// call it.
void Animator::EnsureStarted() {
  if (controller.get() == started_) return;
  started_ = controller.get();
  bindings_.clear();
  clipBindings_.clear();
  eulers_.clear();
  ResetParameters();
  next_ = -1;
  current_ = Playhead{controller ? controller->defaultStateIndex() : -1, 0, true};
}

// Builds params_ index for index with controller->parameters, which is why FindParameter's result
// can index both. A trigger starts unset whatever its default says.
void Animator::ResetParameters() {
  params_.clear();
  if (!controller) return;
  for (const auto& p : controller->parameters)
    params_.push_back(p.type == AnimatorParameterType::Trigger ? 0.0f : p.defaultValue);
}

// Starts the controller first, so a parameter can be set or read before the first Advance; the
// const_casts allow that from the const getters. The result is -1 after a warning, or a valid
// index into params_.
int Animator::ParamIndex(const std::string& n, AnimatorParameterType type, const char* what) const {
  const_cast<Animator*>(this)->EnsureStarted();
  if (!controller) {
    const_cast<Animator*>(this)->WarnOnce("no controller",
                                          "has no controller (" + std::string(what) + " \"" + n + "\")");
    return -1;
  }
  int i = controller->FindParameter(n);
  bool boolish = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
  if (i >= 0) {
    auto t = controller->parameters[static_cast<size_t>(i)].type;
    bool tBoolish = t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
    // Types must match, except that a Bool request may also reach a Trigger. The reverse fails:
    // SetTrigger on a Bool parameter warns and changes nothing.
    if (t == type || (boolish && tBoolish && type == AnimatorParameterType::Bool)) return i;
  }
  const_cast<Animator*>(this)->WarnOnce("param " + n, std::string(what) + ": parameter \"" + n + "\" does not exist");
  return -1;
}

void Animator::SetParam(const std::string& n, AnimatorParameterType type, float v, const char* what) {
  int i = ParamIndex(n, type, what);
  if (i >= 0) params_[static_cast<size_t>(i)] = v;
}

float Animator::GetParam(const std::string& n, AnimatorParameterType type, const char* what) const {
  int i = ParamIndex(n, type, what);
  return i >= 0 ? params_[static_cast<size_t>(i)] : 0.0f;
}

void Animator::SetBool(const std::string& n, bool v) {
  SetParam(n, AnimatorParameterType::Bool, v ? 1.0f : 0.0f, "SetBool");
}
bool Animator::GetBool(const std::string& n) const { return GetParam(n, AnimatorParameterType::Bool, "GetBool") != 0; }
void Animator::SetTrigger(const std::string& n) { SetParam(n, AnimatorParameterType::Trigger, 1, "SetTrigger"); }
void Animator::ResetTrigger(const std::string& n) { SetParam(n, AnimatorParameterType::Trigger, 0, "ResetTrigger"); }
void Animator::SetFloat(const std::string& n, float v) { SetParam(n, AnimatorParameterType::Float, v, "SetFloat"); }
float Animator::GetFloat(const std::string& n) const { return GetParam(n, AnimatorParameterType::Float, "GetFloat"); }
// Parameters of every type share one float array, so whole numbers come back exact up to
// 16,777,216.
void Animator::SetInteger(const std::string& n, int v) {
  SetParam(n, AnimatorParameterType::Int, static_cast<float>(v), "SetInteger");
}
int Animator::GetInteger(const std::string& n) const {
  return static_cast<int>(GetParam(n, AnimatorParameterType::Int, "GetInteger"));
}

// [SECTION] states

const AnimatorState* Animator::StateAt(int i) const {
  if (!controller || i < 0 || i >= static_cast<int>(controller->states.size())) return nullptr;
  return &controller->states[static_cast<size_t>(i)];
}

void Animator::Play(const std::string& stateName) {
  EnsureStarted();
  int i = controller ? controller->FindState(stateName) : -1;
  if (i < 0) {
    WarnOnce("state " + stateName, "Play: no state named \"" + stateName + "\"");
    return;
  }
  // Restarts even if this state is already playing, and a fresh playhead makes its events at time
  // 0 due again. Clearing next_ abandons a running fade. Parameters and pending triggers stay as
  // they were.
  current_ = Playhead{i, 0, true};
  next_ = -1;
}

std::string Animator::currentStateName() const {
  // When a new controller has been assigned but not yet started, current_.state is an index into
  // the old one, so the state the new one will begin in is named instead.
  const AnimatorState* s =
      StateAt(controller.get() == started_ ? current_.state : (controller ? controller->defaultStateIndex() : -1));
  return s ? s->name : std::string();
}

float Animator::normalizedTime() const {
  const AnimatorState* s = controller.get() == started_ ? StateAt(current_.state) : nullptr;
  if (!s || !s->clip || s->clip->length <= 0) return 0;
  return current_.time / s->clip->length;
}

// [SECTION] transitions

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    int i = controller->FindParameter(c.parameter);
    if (i < 0) return false;
    float v = params_[static_cast<size_t>(i)];
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = v != 0;
        break;
      case AnimatorConditionMode::IfNot:
        ok = v == 0;
        break;
      case AnimatorConditionMode::Greater:
        ok = v > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = v < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // Both sides are rounded to whole numbers, since ints are stored as floats: 2.0 equals a
        // threshold of 2, and so does 2.4.
        ok = std::lround(v) == std::lround(c.threshold);
        break;
      case AnimatorConditionMode::NotEqual:
        ok = std::lround(v) != std::lround(c.threshold);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Exit times below 1 on a looping state recur every loop; others are reached once.
bool Animator::ExitTimeReached(const AnimatorTransition& t, float prevTime, float newTime) const {
  if (!t.hasExitTime) return true;
  const AnimatorState* s = StateAt(current_.state);
  float len = s && s->clip ? s->clip->length : 0;
  // With no clip, or one of zero length, there is no time to wait for and the exit time counts as
  // reached.
  if (len <= 0) return true;
  float a = prevTime / len, b = newTime / len;
  if (t.exitTime < 1 && s->loops()) {
    // k is the latest loop whose exit point is not after b. With a length of 2 and exitTime 0.75,
    // going from 3.4 to 3.6 gives a = 1.7, b = 1.8 and k = 1, and 1.75 lies in (1.7, 1.8]. If the
    // conditions are not met on that very step, the transition waits for the next loop.
    float k = std::floor(b - t.exitTime);
    return k >= 0 && a < k + t.exitTime && k + t.exitTime <= b;
  }
  return b >= t.exitTime;
}

// Called only outside a fade, and takes at most one transition per advance. A trigger set during a
// fade therefore stays set until the fade is over and a transition uses it up.
bool Animator::TryTransitions(float prevTime, float newTime) {
  std::string from = currentStateName();
  for (int pass = 0; pass < 2; ++pass)
    for (const AnimatorTransition& t : controller->transitions) {
      bool any = t.from == "Any";
      if (pass == 0 ? !any : (any || t.from != from)) continue;
      int to = controller->FindState(t.to);
      // A target name that matches no state disables the transition without a warning.
      if (to < 0 || (any && to == current_.state && !t.canTransitionToSelf)) continue;
      if (!ConditionsHold(t) || !ExitTimeReached(t, prevTime, newTime)) continue;
      BeginTransition(t, to);
      return true;
    }
  return false;
}

void Animator::BeginTransition(const AnimatorTransition& t, int to) {
  // Each trigger the transition tested is used up, whatever the condition's mode, before the
  // choice between cut and fade; left set, it could start the same transition again.
  for (const AnimatorCondition& c : t.conditions) {
    int i = controller->FindParameter(c.parameter);
    if (i >= 0 && controller->parameters[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger)
      params_[static_cast<size_t>(i)] = 0;
  }
  // A zero duration cuts at once, which also guarantees that fadeDuration_ is above zero wherever
  // it is a divisor.
  if (t.duration <= 0) {
    current_ = Playhead{to, 0, true};
    next_ = -1;
    return;
  }
  next_ = to;
  nextHead_ = Playhead{to, 0, true};
  fadeTime_ = 0;
  fadeDuration_ = t.duration;
}

// [SECTION] advancing

void Animator::Advance(float dt) {
  if (!controller) return;
  EnsureStarted();
  float step = dt * speed;
  // Written as a negated comparison so that a NaN step is refused along with zero and negative
  // ones.
  if (!(step > 0) || !StateAt(current_.state)) return;
  Vector3 root;
  std::vector<PendingEvent> events;
  float weightNext = 0;
  if (next_ >= 0) {
    // The fade runs on dt times the animator's speed, without the state's speed. With a duration
    // of 0.5, a dt of 0.05 and speed 2, one step adds 0.1 and the incoming weight becomes 0.2.
    fadeTime_ += step;
    weightNext = std::min(fadeTime_ / fadeDuration_, 1.0f);
  }
  float prev = current_.time;
  AdvancePlayhead(current_, step, 1 - weightNext, root, events);
  // Events are collected curve-independent, in the clip's list order; sorting puts them in
  // playback order, and a stable sort keeps that list order for equal times.
  std::stable_sort(events.begin(), events.end(),
                   [](const PendingEvent& a, const PendingEvent& b) { return a.at < b.at; });
  bool fadeEnded = false;
  if (next_ >= 0) {
    AdvancePlayhead(nextHead_, step, weightNext, root, events);
    if (weightNext >= 1) {
      current_ = nextHead_;
      next_ = -1;
      fadeEnded = true;
    }
  }
  // No transition is tried on the step that ends a fade: prev is a time in the outgoing state and
  // would be compared with the new state's clip.
  if (next_ < 0 && !fadeEnded) TryTransitions(prev, current_.time);
  // The pose comes after the transition check, so a cut already shows the first frame of its
  // target in this step. Events go last because a handler may call Play, replace the controller or
  // destroy the animator.
  ApplyPose();
  ApplyRootMotion(root);
  SendEvents(events);
}

void Animator::AdvancePlayhead(Playhead& p, float dt, float weight, Vector3& rootDelta,
                               std::vector<PendingEvent>& events) {
  const AnimatorState* s = StateAt(p.state);
  if (!s) return;
  float from = p.time;
  // A negative state speed counts as 0, so a playhead never runs backwards; the loop arithmetic
  // below relies on that.
  p.time += dt * std::max(s->speed, 0.0f);
  const AnimationClip* clip = s->clip.get();
  if (clip && clip->length > 0) {
    float len = clip->length;
    if (clip->hasRootMotion()) {
      Vector3 d;
      if (s->loops()) {
        float kFrom = std::floor(from / len), kTo = std::floor(p.time / len);
        // Whole cycles crossed plus the change in position within the cycle. For a length of 2 and
        // a root moving 1 unit per second, from 1.9 to 2.1 gives 2 * 1 + 0.1 - 1.9 = 0.2, where
        // plain subtraction would jump back by 1.8.
        d = (clip->RootPosition(len) - clip->RootPosition(0)) * (kTo - kFrom) + clip->RootPosition(p.time - kTo * len) -
            clip->RootPosition(from - kFrom * len);
      } else {
        // Both times stop at the clip's end, so a finished clip adds no more movement although its
        // playhead keeps growing.
        d = clip->RootPosition(std::min(p.time, len)) - clip->RootPosition(std::min(from, len));
      }
      rootDelta += d * weight;
    }
    CollectEvents(*s, p, from, events);
  }
  p.fresh = false;
}

// Events in (from, to], or [from, to] on the playhead's first advance, once per crossing.
void Animator::CollectEvents(const AnimatorState& s, const Playhead& p, float from,
                             std::vector<PendingEvent>& out) const {
  const AnimationClip& clip = *s.clip;
  float len = clip.length, to = p.time;
  bool loops = s.loops();
  for (const AnimationEvent& e : clip.events) {
    if (!loops) {
      bool crossed = (e.time > from || (p.fresh && e.time >= from)) && e.time <= to && e.time <= len;
      if (crossed) out.push_back({&clip, &e, e.time});
      continue;
    }
    // Finds the first repeat at or after from, then steps one length at a time, so a long step
    // sends an event once per loop. With length 1, an event at 0.25 and a step from 0.9 to 2.3, k
    // is 1 and the event is due at 1.25 and 2.25.
    float k = std::ceil((from - e.time) / len);
    if (k < 0) k = 0;
    for (float at = e.time + k * len; at <= to; at += len) {
      if (at < from || (at == from && !p.fresh)) continue;
      out.push_back({&clip, &e, at});
    }
  }
}

void Animator::SendEvents(const std::vector<PendingEvent>& events) {
  // A handler may destroy this animator; the reference is tested before each event so that no
  // member is touched afterwards.
  Ref<Animator> self(this);
  for (const PendingEvent& pe : events) {
    if (!self) return;
    const AnimationEvent& e = *pe.event;
    if (!gameObject()->SendMessage(e.functionName, e.argument))
      WarnOnce("event " + e.functionName,
               "animation event \"" + e.functionName + "\" of clip \"" + pe.clip->name + "\" has no receiver");
  }
}

// [SECTION] pose

int Animator::Resolve(const std::string& path) {
  for (size_t i = 0; i < bindings_.size(); ++i)
    if (bindings_[i].path == path) return static_cast<int>(i);
  Transform* t = path.empty() ? transform() : transform()->Find(path);
  if (!t) WarnOnce("path " + path, "no object at path \"" + path + "\"");
  bindings_.push_back({path, Ref<Transform>(t)});
  return static_cast<int>(bindings_.size() - 1);
}

// The reference points into clipBindings_ and holds until the next call, which may erase or add
// entries.
const Animator::ClipBinding& Animator::BindClip(const AnimationClip& clip) {
  for (ClipBinding& b : clipBindings_)
    if (b.clip == &clip) {
      if (b.curveBinding.size() == clip.curves.size()) return b;
      b.clip = nullptr;  // the clip was changed in place: bound again below
    }
  std::erase_if(clipBindings_, [](const ClipBinding& b) { return !b.clip; });
  ClipBinding b{&clip, {}};
  b.curveBinding.reserve(clip.curves.size());
  for (const ClipCurve& c : clip.curves) {
    // Position curves of the animator's own object are not bound: ApplyRootMotion applies their
    // change, and writing them too would pin the object to the clip's coordinates.
    bool rootMotion = c.path.empty() && c.property <= AnimatedProperty::PositionZ;
    b.curveBinding.push_back(rootMotion ? -1 : Resolve(c.path));
  }
  return clipBindings_.emplace_back(std::move(b));
}

void Animator::ApplyPose() {
  // The order matters: the current state is written in full and the incoming one is blended over
  // it. A property that only the incoming clip animates blends from the value its target already
  // has.
  if (const AnimatorState* s = StateAt(current_.state); s && s->clip) ApplyState(current_, 1);
  if (next_ >= 0) ApplyState(nextHead_, std::min(fadeTime_ / fadeDuration_, 1.0f));
}

void Animator::ApplyState(const Playhead& p, float weight) {
  const AnimatorState* s = StateAt(p.state);
  if (!s || !s->clip) return;
  const AnimationClip& clip = *s->clip;
  float t = p.time;
  if (clip.length > 0) t = s->loops() ? Mathf::Repeat(t, clip.length) : std::min(t, clip.length);
  const ClipBinding& bound = BindClip(clip);
  // The rotation curves of one target follow one another: their axes are gathered and the
  // rotation written once, as the last of them would have left it.
  EulerCache* open = nullptr;
  Transform* openTarget = nullptr;
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    int b = bound.curveBinding[i];
    if (b < 0) continue;  // root motion
    const ClipCurve& c = clip.curves[i];
    Transform* target = bindings_[static_cast<size_t>(b)].target.get();
    if (!target) continue;
    const bool rotation = c.property > AnimatedProperty::PositionZ && c.property < AnimatedProperty::ScaleX;
    // Closing the open entry before another target is looked up also protects the pointer, since
    // EulerOf may insert into eulers_ and move its elements.
    if (open && (!rotation || target != openTarget)) {
      WriteEuler(*open, openTarget);
      open = nullptr;
    }
    if (!rotation) {
      WriteProperty(target, c.property, c.curve.Evaluate(t), weight);
      continue;
    }
    if (!open) open = &EulerOf(target), openTarget = target;
    BlendAxis(*open, static_cast<int>(c.property) % 3, c.curve.Evaluate(t), weight);
  }
  if (open) WriteEuler(*open, openTarget);
}

void Animator::WriteProperty(Transform* t, AnimatedProperty prop, float value, float weight) {
  // Relies on the properties being declared in groups of three, X, Y, Z, with position first, then
  // rotation, then scale.
  int axis = static_cast<int>(prop) % 3;
  auto blend = [&](float old) { return weight >= 1 ? value : old + (value - old) * weight; };
  if (prop <= AnimatedProperty::PositionZ) {
    Vector3 v = t->localPosition();
    v[axis] = blend(v[axis]);
    t->SetLocalPosition(v);
  } else if (prop >= AnimatedProperty::ScaleX) {
    Vector3 v = t->localScale();
    v[axis] = blend(v[axis]);
    t->SetLocalScale(v);
  } else {
    EulerCache& e = EulerOf(t);
    BlendAxis(e, axis, value, weight);
    WriteEuler(e, t);
  }
}

// Keep our own Euler values: decomposing the rotation again could flip the other axes. They
// are taken from the rotation again only when something else has turned the target.
Animator::EulerCache& Animator::EulerOf(Transform* t) {
  auto it = std::find_if(eulers_.begin(), eulers_.end(), [t](const EulerCache& e) { return e.target.get() == t; });
  if (it == eulers_.end())
    it = eulers_.insert(eulers_.end(), EulerCache{Ref<Transform>(t), t->localEulerAngles(), t->localRotation()});
  // WriteEuler records the rotation as the transform returned it, so any difference here means
  // that other code has turned the target since.
  if (!(it->written == t->localRotation())) it->euler = t->localEulerAngles();
  return *it;
}

void Animator::BlendAxis(EulerCache& e, int axis, float value, float weight) {
  float old = e.euler[axis];
  // Blends along the shorter arc: from 350 towards 10 at weight 0.5 the difference is 20, giving
  // 360 and not 180. At full weight the curve's value is stored as it is, even beyond 360.
  e.euler[axis] = weight >= 1 ? value : old + Mathf::DeltaAngle(old, value) * weight;
}

void Animator::WriteEuler(EulerCache& e, Transform* t) {
  t->SetLocalEulerAngles(e.euler);
  e.written = t->localRotation();
}

// Runs after the pose, so a rotation curve on the object itself already affects the direction. The
// delta is rotated but not scaled.
void Animator::ApplyRootMotion(Vector3 localDelta) {
  if (!applyRootMotion || localDelta.SqrMagnitude() == 0) return;
  Vector3 delta = transform()->rotation() * localDelta;
  // A Rigidbody whose data() is null cannot take the move, so the transform is set directly.
  if (auto* rb = GetComponent<Rigidbody>(); rb && rb->data()) {
    rb->MovePosition(rb->position() + delta);
    return;
  }
  transform()->SetPosition(transform()->position() + delta);
}

}  // namespace stomp
