// Inside the tweening library: the motion pools, one per value kind. A slot is reused after
// its motion ends; its generation tells stale handles apart. Not a public header.
//
// A pool keeps what every update reads of a motion (its times, ease, link, start and end
// values and target: one cache line for a float) apart from its callables, which only a
// getter-and-setter motion's update and a motion's end touch. The list of running motions
// holds only motions made before the current frame, so that an update checks one thing of
// each: that its generation is still the one the list knew.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace stomp {

struct MotionHeader {
  uint32_t generation = 1;  // bumped when the motion ends, so that its handles go stale
  Ease ease = kDefaultEase;
  float delay = 0;
  float duration = 0;
  float elapsed = 0;
  bool started = false;  // past its delay; the start value has been read
  bool realTime = false;
  bool linked = false;
  bool writes = false;  // moves a value and calls nothing until its end
  Ref<Component> link;
};

// What a motion moves: a value it reads once at its start and writes on every update (and,
// with `apply`, hands to apply(obj, v) instead of writing), or a getter and a setter.
template <class T>
struct MotionTarget {
  T* value = nullptr;
  void (*apply)(void* obj, T v) = nullptr;
  void* obj = nullptr;
};

// What an update reads.
template <class T>
struct Motion {
  MotionHeader h;
  T from{};
  T to{};
  MotionTarget<T> target;
};

// What a motion may call at its start and end (its setter, called on every update, is kept
// apart).
template <class T>
struct MotionCalls {
  std::function<T()> get;
  std::function<void()> onComplete;
};

// A live motion as a handle sees it.
struct MotionView {
  MotionHeader* h = nullptr;
  std::function<void()>* onComplete = nullptr;
  explicit operator bool() const { return h != nullptr; }
};

template <class T>
class MotionPool {
 public:
  uint32_t Make(std::function<T()> get, std::function<void(T)> set, T to, float duration, long long frame);
  uint32_t Make(MotionTarget<T> target, T to, float duration, long long frame);
  MotionView Find(uint32_t slot, uint32_t generation);
  uint32_t GenerationOf(uint32_t slot) const { return HotAt(slot).h.generation; }
  void Kill(uint32_t slot, bool deferred);
  // Advances every motion made before this frame.
  void Update(float dt, float unscaledDt, long long frame);
  void FlushFreed();
  void Reserve(size_t n);
  int ActiveCount() const { return live_; }
  void KillAll(bool deferred);

 private:
  struct Entry {
    uint32_t slot, generation;
  };
  struct Born {
    Entry e;
    long long frame;
  };
  // Slots in chunks that never move: callables may run while slots are added.
  static constexpr uint32_t kChunkBits = 8;
  static constexpr uint32_t kChunkSize = 1u << kChunkBits;
  struct Chunk {
    Motion<T> hot[kChunkSize];
    std::function<void(T)> sets[kChunkSize];
    MotionCalls<T> calls[kChunkSize];
  };

  // The rarer parts of an update, out of the loop; false when the motion ended meanwhile.
  [[gnu::noinline]] bool Start(Motion<T>& m, const Entry& e);
  bool Deliver(Motion<T>& m, const Entry& e, T v);
  [[gnu::noinline]] void Finish(Motion<T>& m, const Entry& e);
  bool Alive(const Entry& e) const { return HotAt(e.slot).h.generation == e.generation; }
  void Release(uint32_t slot);
  uint32_t NewSlot();
  uint32_t AddSlot();  // a new slot at the end, chunks growing as needed
  uint32_t Begin(T to, float duration, long long frame);
  void Admit(long long frame);  // motions made before `frame` join the running list
  Motion<T>& HotAt(uint32_t slot) { return chunks_[slot >> kChunkBits]->hot[slot & (kChunkSize - 1)]; }
  const Motion<T>& HotAt(uint32_t slot) const { return chunks_[slot >> kChunkBits]->hot[slot & (kChunkSize - 1)]; }
  MotionCalls<T>& CallsAt(uint32_t slot) { return chunks_[slot >> kChunkBits]->calls[slot & (kChunkSize - 1)]; }
  std::function<void(T)>& SetAt(uint32_t slot) { return chunks_[slot >> kChunkBits]->sets[slot & (kChunkSize - 1)]; }

  std::vector<std::unique_ptr<Chunk>> chunks_;
  uint32_t slotCount_ = 0;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> pendingFree_;  // ended during a pass: cleared after it
  std::vector<Entry> active_;          // made before the current frame
  std::vector<Born> born_;             // made since the last pass began
  int live_ = 0;
  bool killed_ = false;  // since the last pass closed up the active list
};

class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  enum Kind : uint8_t { FloatKind, ColorKind, Vector3Kind, Vector4Kind };

  template <class T>
  Tween Make(std::function<T()> get, std::function<void(T)> set, T to, float duration);
  template <class T>
  Tween Make(MotionTarget<T> target, T to, float duration);
  MotionView Find(const Tween& t);
  void Kill(const Tween& t);
  void Update(float dt, float unscaledDt);
  int ActiveCount() const;
  void KillAll();
  void Reserve(size_t n);

 private:
  template <class T>
  MotionPool<T>& Pool();
  std::tuple<MotionPool<float>, MotionPool<Color>, MotionPool<Vector3>, MotionPool<Vector4>> pools_;
  bool updating_ = false;
};

}  // namespace stomp
