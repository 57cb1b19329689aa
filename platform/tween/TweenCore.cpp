#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <type_traits>

#include "platform/core/Time.h"

namespace stomp {
namespace {
// Sums of frame deltas fall short of the exact duration by rounding; a motion that is
// this close to its end is at its end.
constexpr float kTweenTimeEpsilon = 1e-5f;
}  // namespace

// [SECTION] pool

template <class T>
uint32_t MotionPool<T>::NewSlot() {
  if (!free_.empty()) {
    const uint32_t slot = free_.back();
    free_.pop_back();
    return slot;
  }
  return AddSlot();
}

template <class T>
uint32_t MotionPool<T>::AddSlot() {
  if ((slotCount_ >> kChunkBits) >= chunks_.size()) chunks_.push_back(std::make_unique<Motion<T>[]>(1u << kChunkBits));
  const uint32_t slot = slotCount_++;
  Motion<T>& m = At(slot);
  m.h.generation = 1;
  m.h.onComplete = &m.onComplete;
  return slot;
}

template <class T>
uint32_t MotionPool<T>::Begin(T to, float duration, long long frame) {
  const uint32_t slot = NewSlot();
  Motion<T>& m = At(slot);
  MotionHeader& h = m.h;
  h.live = true;
  h.started = h.realTime = h.linked = false;
  h.ease = kDefaultEase;
  h.delay = h.elapsed = 0;
  h.duration = std::max(0.0f, duration);
  h.bornFrame = frame;
  m.from = T{};
  m.to = to;
  active_.push_back({slot, h.generation});
  ++live_;
  return slot;
}

template <class T>
uint32_t MotionPool<T>::Make(std::function<T()> get, std::function<void(T)> set, T to, float duration,
                             long long frame) {
  const uint32_t slot = Begin(to, duration, frame);
  Motion<T>& m = At(slot);
  m.target = {};
  m.get = std::move(get);
  m.set = std::move(set);
  return slot;
}

template <class T>
uint32_t MotionPool<T>::Make(MotionTarget<T> target, T to, float duration, long long frame) {
  const uint32_t slot = Begin(to, duration, frame);
  At(slot).target = target;
  return slot;
}

template <class T>
MotionHeader* MotionPool<T>::Find(uint32_t slot, uint32_t generation) {
  if (slot >= slotCount_) return nullptr;
  MotionHeader& h = At(slot).h;
  return h.live && h.generation == generation ? &h : nullptr;
}

template <class T>
void MotionPool<T>::Kill(uint32_t slot, bool deferred) {
  MotionHeader& h = At(slot).h;
  if (!h.live) return;
  h.live = false;
  ++h.generation;
  --live_;
  killed_ = true;
  // A motion ended from inside its own setter must keep its callables alive until the
  // call returns.
  if (deferred)
    pendingFree_.push_back(slot);
  else
    Release(slot);
}

template <class T>
void MotionPool<T>::Release(uint32_t slot) {
  Motion<T>& m = At(slot);
  m.target = {};
  m.get = nullptr;
  m.set = nullptr;
  m.onComplete = nullptr;
  m.h.link.reset();
  free_.push_back(slot);
}

template <class T>
void MotionPool<T>::FlushFreed() {
  for (uint32_t s : pendingFree_) Release(s);
  pendingFree_.clear();
}

template <class T>
void MotionPool<T>::Reserve(size_t n) {
  active_.reserve(n);
  free_.reserve(n);
  pendingFree_.reserve(n);
  while (slotCount_ < n) free_.push_back(AddSlot());
}

template <class T>
void MotionPool<T>::KillAll(bool deferred) {
  for (const Entry& e : active_)
    if (Alive(e)) Kill(e.slot, deferred);
}

template <class T>
void MotionPool<T>::Update(float dt, float unscaledDt, long long frame) {
  const size_t n = active_.size();  // motions made during the pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    const Entry e = active_[i];
    Motion<T>& m = At(e.slot);
    if (!m.h.live || m.h.generation != e.generation || m.h.bornFrame == frame) continue;
    Step(m, e, dt, unscaledDt);
  }
  if (killed_) std::erase_if(active_, [this](const Entry& e) { return !Alive(e); });
  killed_ = false;
}

// One motion's update. Slots never move, so `m` stays valid while callables run even when
// they start new motions; after each call of code outside (a getter, setter or `apply`)
// the motion may have been killed. A motion writing a value calls nothing until its end.
template <class T>
bool MotionPool<T>::Step(Motion<T>& m, const Entry& e, float dt, float unscaledDt) {
  MotionHeader& h = m.h;
  if (h.linked && !h.link) {
    Kill(e.slot, true);
    return false;
  }
  h.elapsed += h.realTime ? unscaledDt : dt;
  if (h.elapsed + kTweenTimeEpsilon < h.delay) return true;
  MotionTarget<T>& t = m.target;
  if (!h.started) {
    h.started = true;
    if (t.value) {
      m.from = *t.value;
    } else {
      m.from = m.get ? m.get() : m.to;
      if (!Alive(e)) return false;
    }
  }
  const float run = h.elapsed - h.delay;
  const bool running = h.duration > 0 && run + kTweenTimeEpsilon < h.duration;
  const T v = running ? m.from + (m.to - m.from) * EvaluateEase(h.ease, run / h.duration) : m.to;
  if (t.value && !t.apply) {
    *t.value = v;
  } else {
    if (t.apply)
      t.apply(t.obj, v);
    else if (m.set)
      m.set(v);
    if (!Alive(e)) return false;
  }
  if (running) return true;
  std::function<void()> done = std::move(m.onComplete);
  const bool linkGone = h.linked && !h.link;
  Kill(e.slot, true);
  if (done && !linkGone) done();
  return false;
}

template class MotionPool<float>;
template class MotionPool<Color>;
template class MotionPool<Vector3>;
template class MotionPool<Vector4>;

// [SECTION] core

template <class T>
MotionPool<T>& TweenCore::Pool() {
  return std::get<MotionPool<T>>(pools_);
}

namespace {
template <class T>
constexpr uint8_t TargetKindOf() {
  if constexpr (std::is_same_v<T, float>) return TweenCore::FloatKind;
  if constexpr (std::is_same_v<T, Color>) return TweenCore::ColorKind;
  if constexpr (std::is_same_v<T, Vector3>) return TweenCore::Vector3Kind;
  return TweenCore::Vector4Kind;
}
}  // namespace

template <class T>
Tween TweenCore::Make(std::function<T()> get, std::function<void(T)> set, T to, float duration) {
  auto& pool = Pool<T>();
  Tween t;
  t.slot_ = pool.Make(std::move(get), std::move(set), to, duration, Time::frameCount());
  t.generation_ = pool.GenerationOf(t.slot_);
  t.kind_ = TargetKindOf<T>();
  t.core_ = weak_from_this();
  return t;
}

MotionHeader* TweenCore::Find(const Tween& t) {
  switch (t.kind_) {
    case FloatKind:
      return Pool<float>().Find(t.slot_, t.generation_);
    case ColorKind:
      return Pool<Color>().Find(t.slot_, t.generation_);
    case Vector3Kind:
      return Pool<Vector3>().Find(t.slot_, t.generation_);
    default:
      return Pool<Vector4>().Find(t.slot_, t.generation_);
  }
}

void TweenCore::Kill(const Tween& t) {
  if (!Find(t)) return;
  switch (t.kind_) {
    case FloatKind:
      return Pool<float>().Kill(t.slot_, updating_);
    case ColorKind:
      return Pool<Color>().Kill(t.slot_, updating_);
    case Vector3Kind:
      return Pool<Vector3>().Kill(t.slot_, updating_);
    default:
      return Pool<Vector4>().Kill(t.slot_, updating_);
  }
}

void TweenCore::Update(float dt, float unscaledDt) {
  const long long frame = Time::frameCount();
  updating_ = true;
  std::apply([&](auto&... p) { (p.Update(dt, unscaledDt, frame), ...); }, pools_);
  updating_ = false;
  std::apply([](auto&... p) { (p.FlushFreed(), ...); }, pools_);
}

int TweenCore::ActiveCount() const {
  return std::apply([](const auto&... p) { return (p.ActiveCount() + ...); }, pools_);
}

void TweenCore::KillAll() {
  std::apply([this](auto&... p) { (p.KillAll(updating_), ...); }, pools_);
}

void TweenCore::Reserve(size_t n) {
  std::apply([n](auto&... p) { (p.Reserve(n), ...); }, pools_);
}

template <class T>
Tween TweenCore::Make(MotionTarget<T> target, T to, float duration) {
  auto& pool = Pool<T>();
  Tween t;
  t.slot_ = pool.Make(target, to, duration, Time::frameCount());
  t.generation_ = pool.GenerationOf(t.slot_);
  t.kind_ = TargetKindOf<T>();
  t.core_ = weak_from_this();
  return t;
}

template Tween TweenCore::Make<float>(MotionTarget<float>, float, float);
template Tween TweenCore::Make<Color>(MotionTarget<Color>, Color, float);
template Tween TweenCore::Make<Vector3>(MotionTarget<Vector3>, Vector3, float);
template Tween TweenCore::Make<Vector4>(MotionTarget<Vector4>, Vector4, float);
template Tween TweenCore::Make<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween TweenCore::Make<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
template Tween TweenCore::Make<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween TweenCore::Make<Vector4>(std::function<Vector4()>, std::function<void(Vector4)>, Vector4, float);

}  // namespace stomp
