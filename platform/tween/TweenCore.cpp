/*
 * Runs the motions: the core routes each call by value kind to one of four pools, and a pool keeps
 * its motions in reusable slots. A new motion waits in a born list until the update of a later
 * frame admits it to the active list; from there it sits out its delay, reads its start value,
 * delivers eased values and finishes. Ending a motion bumps its slot's generation, which at once
 * makes handles and list entries stale. While an update runs, clearing ended slots is put off
 * until all pools have had their turn.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <type_traits>

#include "platform/core/Time.h"
#include "platform/tween/EaseCurves.h"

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
  // With 256 slots to a chunk, slot 255 still fits chunk 0, while slot 256 gives 256 >> 8 = 1 and
  // needs a second chunk. Slot 300 is entry 44 of chunk 1.
  if ((slotCount_ >> kChunkBits) >= chunks_.size()) chunks_.push_back(std::make_unique<Chunk>());
  return slotCount_++;
}

// Resets the header for a new motion but leaves `generation` alone: its value after the last kill
// is what sets the new motion apart from earlier users of the slot.
template <class T>
uint32_t MotionPool<T>::Begin(T to, float duration, long long frame) {
  const uint32_t slot = NewSlot();
  Motion<T>& m = HotAt(slot);
  MotionHeader& h = m.h;
  h.started = h.realTime = h.linked = h.writes = false;
  h.ease = kDefaultEase;
  h.delay = h.elapsed = 0;
  // Negative and NaN durations become 0; such a motion delivers its end value in the first update
  // that finds its delay over.
  h.duration = std::max(0.0f, duration);
  m.from = T{};
  m.to = to;
  born_.push_back({{slot, h.generation}, frame});
  ++live_;
  return slot;
}

template <class T>
uint32_t MotionPool<T>::Make(std::function<T()> get, std::function<void(T)> set, T to, float duration,
                             long long frame) {
  const uint32_t slot = Begin(to, duration, frame);
  HotAt(slot).target = {};
  MotionCalls<T>& c = CallsAt(slot);
  c.get = std::move(get);
  SetAt(slot) = std::move(set);
  return slot;
}

template <class T>
uint32_t MotionPool<T>::Make(MotionTarget<T> target, T to, float duration, long long frame) {
  const uint32_t slot = Begin(to, duration, frame);
  Motion<T>& m = HotAt(slot);
  m.target = target;
  m.h.writes = target.value && !target.apply;
  return slot;
}

template <class T>
MotionView MotionPool<T>::Find(uint32_t slot, uint32_t generation) {
  // The range check comes first because HotAt indexes the chunks unchecked.
  if (slot >= slotCount_ || HotAt(slot).h.generation != generation) return {};
  return {&HotAt(slot).h, &CallsAt(slot).onComplete};
}

// The slot must hold a live motion, which callers check first: a second call for the same motion
// would lower `live_` twice and put the slot on the free list twice.
template <class T>
void MotionPool<T>::Kill(uint32_t slot, bool deferred) {
  MotionHeader& h = HotAt(slot).h;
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

// Drops whatever the callables captured before the slot becomes available again, so that a reused
// slot starts with no link, target or callback.
template <class T>
void MotionPool<T>::Release(uint32_t slot) {
  Motion<T>& m = HotAt(slot);
  m.target = {};
  m.h.link.reset();
  MotionCalls<T>& c = CallsAt(slot);
  c.get = nullptr;
  SetAt(slot) = nullptr;
  c.onComplete = nullptr;
  free_.push_back(slot);
}

template <class T>
void MotionPool<T>::FlushFreed() {
  for (uint32_t s : pendingFree_) Release(s);
  pendingFree_.clear();
}

// `n` is a total, not an addition: with 100 slots in place, Reserve(150) adds 50 and Reserve(80)
// adds none.
template <class T>
void MotionPool<T>::Reserve(size_t n) {
  active_.reserve(n);
  born_.reserve(n);
  free_.reserve(n);
  pendingFree_.reserve(n);
  while (slotCount_ < n) free_.push_back(AddSlot());
}

template <class T>
void MotionPool<T>::KillAll(bool deferred) {
  // Both lists can hold entries of motions that have already ended, hence the check. The stale
  // entries stay here and are dropped by the next update.
  for (const Entry& e : active_)
    if (Alive(e)) Kill(e.slot, deferred);
  for (const Born& b : born_)
    if (Alive(b.e)) Kill(b.e.slot, deferred);
}

// Motions are made in frame order, so those of earlier frames lead the list.
template <class T>
void MotionPool<T>::Admit(long long frame) {
  // A motion made in frame 10 before the update stays in `born_` through that frame's pass and
  // joins the active list in frame 11. One killed while waiting is dropped.
  size_t k = 0;
  for (; k < born_.size() && born_[k].frame != frame; ++k)
    if (Alive(born_[k].e)) active_.push_back(born_[k].e);
  born_.erase(born_.begin(), born_.begin() + static_cast<std::ptrdiff_t>(k));
}

// One pass over the running motions. Slots never move, so `m` stays valid while callables
// run even when they start new motions; after each call of code outside (a getter, setter
// or `apply`) the motion may have been killed. A motion writing a value calls nothing until
// its end: its update is the loop's own few lines.
template <class T>
void MotionPool<T>::Update(float dt, float unscaledDt, long long frame) {
  if (!born_.empty()) Admit(frame);
  // Motions made during the pass wait in born_ for the next one.
  const size_t n = active_.size();
  // The entry is copied and reached by index because a callback may call Reserve, which can move
  // the storage of `active_`.
  for (size_t i = 0; i < n; ++i) {
    const Entry e = active_[i];
    Motion<T>& m = HotAt(e.slot);
    MotionHeader& h = m.h;
    if (h.generation != e.generation) continue;
    // Checked before any getter or setter runs, so neither is called once the linked component is
    // gone.
    if (h.linked && !h.link) {
      Kill(e.slot, true);
      continue;
    }
    h.elapsed += h.realTime ? unscaledDt : dt;
    if (h.elapsed + kTweenTimeEpsilon < h.delay) continue;
    if (!h.started && !Start(m, e)) continue;
    // Time beyond the delay counts towards the run. With delay 0.2 and duration 0.5, an elapsed
    // time of 0.45 gives run 0.25 and a curve input of 0.5; at 0.7 the motion ends. The duration
    // test below also keeps a zero duration out of the division.
    const float run = h.elapsed - h.delay;
    if (h.duration > 0 && run + kTweenTimeEpsilon < h.duration) {
      const T v = m.from + (m.to - m.from) * ease_curves::Evaluate(h.ease, run / h.duration);
      if (h.writes)
        *m.target.value = v;
      else
        Deliver(m, e, v);
    } else if (Deliver(m, e, m.to)) {
      Finish(m, e);
    }
  }
  // Closing up once after the loop keeps the indices steady during it. `killed_` also covers kills
  // made between passes.
  if (killed_) std::erase_if(active_, [this](const Entry& e) { return !Alive(e); });
  killed_ = false;
}

// Returns false when the call ended the motion, which keeps Update from finishing it a second
// time. An empty setter is allowed: the motion just runs out its time.
template <class T>
bool MotionPool<T>::Deliver(Motion<T>& m, const Entry& e, T v) {
  if (m.h.writes) {
    *m.target.value = v;
    return true;
  }
  if (m.target.apply) {
    m.target.apply(m.target.obj, v);
  } else {
    const std::function<void(T)>& set = SetAt(e.slot);
    if (set) set(v);
  }
  return m.h.generation == e.generation;  // the slot stays put: no look-up
}

template <class T>
bool MotionPool<T>::Start(Motion<T>& m, const Entry& e) {
  m.h.started = true;
  if (m.target.value) {
    m.from = *m.target.value;
    return true;
  }
  const std::function<T()>& get = CallsAt(e.slot).get;
  // Without a getter the start equals the end, so the motion holds the end value throughout.
  m.from = get ? get() : m.to;
  return m.h.generation == e.generation;
}

template <class T>
void MotionPool<T>::Finish(Motion<T>& m, const Entry& e) {
  // The callback is moved out and the motion killed before the call, so inside it the handle
  // already reads as inactive. The link is tested again because the last setter call may have
  // destroyed the component; the callback is then dropped.
  std::function<void()> done = std::move(CallsAt(e.slot).onComplete);
  const bool linkGone = m.h.linked && !m.h.link;
  Kill(e.slot, true);
  if (done && !linkGone) done();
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
// Vector4 is the fallthrough here and the default case in Find and Kill below; the three must
// agree.
template <class T>
constexpr uint8_t TargetKindOf() {
  if constexpr (std::is_same_v<T, float>) return TweenCore::FloatKind;
  if constexpr (std::is_same_v<T, Color>) return TweenCore::ColorKind;
  if constexpr (std::is_same_v<T, Vector3>) return TweenCore::Vector3Kind;
  return TweenCore::Vector4Kind;
}
}  // namespace

// weak_from_this gives a usable reference only if a shared_ptr owns the core, as it does in
// TweenModule.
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

MotionView TweenCore::Find(const Tween& t) {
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
  // Stops stale handles here, which the pool's Kill relies on.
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

// All pools get the same frame number, so a Vector3 motion made by a float motion's setter still
// waits, although the Vector3 pool runs later in this pass.
void TweenCore::Update(float dt, float unscaledDt) {
  const long long frame = Time::frameCount();
  updating_ = true;
  std::apply([&](auto&... p) { (p.Update(dt, unscaledDt, frame), ...); }, pools_);
  // Cleared before the flush: if destroying a callable kills another motion, that slot is released
  // directly instead of being added to the list being walked.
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

// Tween.cpp calls these bodies, so each value type needs both forms instantiated here, along with
// a pool in the tuple and a kind.
template Tween TweenCore::Make<float>(MotionTarget<float>, float, float);
template Tween TweenCore::Make<Color>(MotionTarget<Color>, Color, float);
template Tween TweenCore::Make<Vector3>(MotionTarget<Vector3>, Vector3, float);
template Tween TweenCore::Make<Vector4>(MotionTarget<Vector4>, Vector4, float);
template Tween TweenCore::Make<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween TweenCore::Make<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
template Tween TweenCore::Make<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween TweenCore::Make<Vector4>(std::function<Vector4()>, std::function<void(Vector4)>, Vector4, float);

}  // namespace stomp
