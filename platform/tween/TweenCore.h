// Inside the tweening library: the motion pools, one per value kind. A slot is reused after
// its motion ends; its generation tells stale handles apart. Not a public header.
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
  uint32_t generation = 0;
  bool live = false;     // made, neither completed nor killed
  bool started = false;  // past its delay; the start value has been read
  bool realTime = false;
  bool linked = false;
  Ease ease = kDefaultEase;
  float delay = 0;
  float duration = 0;
  float elapsed = 0;
  long long bornFrame = 0;
  Ref<Component> link;
  std::function<void()>* onComplete = nullptr;  // the motion's own, kept apart from the update's data
};

// What a motion moves: a value it reads once at its start and writes on every update (and,
// with `apply`, hands to apply(obj, v) instead of writing), or a getter and a setter.
template <class T>
struct MotionTarget {
  T* value = nullptr;
  void (*apply)(void* obj, T v) = nullptr;
  void* obj = nullptr;
};

// What an update reads first, what it may call last.
template <class T>
struct Motion {
  MotionHeader h;
  MotionTarget<T> target;
  T from{};
  T to{};
  std::function<T()> get;
  std::function<void(T)> set;
  std::function<void()> onComplete;
};

template <class T>
class MotionPool {
 public:
  uint32_t Make(std::function<T()> get, std::function<void(T)> set, T to, float duration, long long frame);
  uint32_t Make(MotionTarget<T> target, T to, float duration, long long frame);
  MotionHeader* Find(uint32_t slot, uint32_t generation);
  uint32_t GenerationOf(uint32_t slot) const { return At(slot).h.generation; }
  void Kill(uint32_t slot, bool deferred);
  // Advances every motion that existed before this pass.
  void Update(float dt, float unscaledDt, long long frame);
  void FlushFreed();
  void Reserve(size_t n);
  int ActiveCount() const { return live_; }
  void KillAll(bool deferred);

 private:
  struct Entry {
    uint32_t slot, generation;
  };
  bool Step(Motion<T>& m, const Entry& e, float dt, float unscaledDt);
  bool Alive(const Entry& e) const {
    const MotionHeader& h = At(e.slot).h;
    return h.live && h.generation == e.generation;
  }
  void Release(uint32_t slot);
  uint32_t NewSlot();
  uint32_t AddSlot();  // a new slot at the end, chunks growing as needed
  uint32_t Begin(T to, float duration, long long frame);
  // Slots in chunks that never move: callables may run while slots are added.
  static constexpr uint32_t kChunkBits = 8;
  Motion<T>& At(uint32_t slot) { return chunks_[slot >> kChunkBits][slot & ((1u << kChunkBits) - 1)]; }
  const Motion<T>& At(uint32_t slot) const { return chunks_[slot >> kChunkBits][slot & ((1u << kChunkBits) - 1)]; }

  std::vector<std::unique_ptr<Motion<T>[]>> chunks_;
  uint32_t slotCount_ = 0;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> pendingFree_;  // ended during a pass: cleared after it
  std::vector<Entry> active_;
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
  MotionHeader* Find(const Tween& t);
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
