/*
 * Implements component type numbers, pooled memory and the calls a component passes on. Name, tag
 * and transform come from its object, while enabling, routines and delayed calls go to that
 * object's engine. Both paths go through go_, so it must be set first.
 */
#include "platform/scene/Component.h"

#include <atomic>
#include <new>

#include "platform/scene/Engine.h"
#include "platform/scene/Pool.h"

namespace stomp {

uint32_t NextComponentTypeId() {
  // Starts at 1 because 0 means an unknown type; relaxed order suffices since only uniqueness
  // matters.
  static std::atomic<uint32_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// [SECTION] pools

constinit thread_local SmallPool g_componentPool;
constinit thread_local SmallPool g_scenePool;

// Cuts stride bytes from the current block, or from a new one when the rest is too short. With a
// stride of 96, 682 pieces fit in 65536 bytes and the next opens a new block. The stride must not
// exceed a block.
void* SmallPool::Carve(SizeClass& k, std::size_t stride) {
  constexpr std::size_t kBlock = 64 * 1024;
  if (!k.cursor || stride > static_cast<std::size_t>(k.end - k.cursor)) {
    // Blocks start on a cache line, so that a 64-byte component takes one line.
    k.cursor = static_cast<char*>(::operator new(kBlock, std::align_val_t(64)));
    k.end = k.cursor + kBlock;
  }
  void* p = k.cursor;
  k.cursor += stride;
  return p;
}

void* Component::operator new(std::size_t size) { return g_componentPool.Allocate(size); }
// The virtual destructor makes size that of the concrete type, matching the allocation.
void Component::operator delete(void* p, std::size_t size) noexcept { g_componentPool.Free(p, size); }

// [SECTION] component

Component::~Component() = default;

Transform* Component::transform() const { return go_->transform(); }
const std::string& Component::name() const { return go_->name; }
bool Component::CompareTag(const std::string& tag) const { return go_->tag == tag; }

void Component::SetEnabled(bool on) {
  if (on == enabled_) return;
  bool was = enabled_;
  enabled_ = on;
  // Called after enabled_ changes, so the old state is passed along.
  go_->engine().EnabledChanged(this, was);
}

RoutineId Component::StartCoroutine(Routine routine) { return go_->engine().StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { go_->engine().StopRoutine(id); }
void Component::StopAllCoroutines() { go_->engine().StopRoutines(this); }

void Component::Invoke(const std::string& method, float delay) { go_->engine().InvokeLater(this, method, delay); }
void Component::CancelInvoke(const std::string& method) { go_->engine().CancelInvoke(this, &method); }
void Component::CancelInvoke() { go_->engine().CancelInvoke(this, nullptr); }
bool Component::IsInvoking(const std::string& method) const { return go_->engine().IsInvoking(this, method); }

}  // namespace stomp
