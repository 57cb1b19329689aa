#include "platform/scene/Component.h"

#include <new>

#include "platform/scene/Engine.h"

namespace stomp {

uint32_t NextComponentTypeId() {
  static uint32_t next = 1;
  return next++;
}

// [SECTION] component pools

#if defined(__SANITIZE_ADDRESS__)
#define STOMP_COMPONENT_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STOMP_COMPONENT_POOLS 0
#endif
#endif
#ifndef STOMP_COMPONENT_POOLS
#define STOMP_COMPONENT_POOLS 1
#endif

namespace {
// One free list per 16-byte size class up to kLargest; memory is carved from 64 KiB blocks
// and kept for reuse (never handed back). The engine makes components on one thread.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 512;
constexpr std::size_t kBlock = 64 * 1024;

struct FreeNode {
  FreeNode* next;
};

struct SizeClass {
  FreeNode* free = nullptr;
  char* cursor = nullptr;
  char* end = nullptr;
};

SizeClass g_classes[kLargest / kGrain + 1];

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }
}  // namespace

void* Component::operator new(std::size_t size) {
  if (!STOMP_COMPONENT_POOLS || size > kLargest) return ::operator new(size);
  SizeClass& k = g_classes[ClassOf(size)];
  if (FreeNode* n = k.free) {
    k.free = n->next;
    return n;
  }
  const std::size_t stride = ClassOf(size) * kGrain;
  if (!k.cursor || stride > static_cast<std::size_t>(k.end - k.cursor)) {
    // Blocks start on a cache line, so that a 64-byte component takes one line.
    k.cursor = static_cast<char*>(::operator new(kBlock, std::align_val_t(64)));
    k.end = k.cursor + kBlock;
  }
  void* p = k.cursor;
  k.cursor += stride;
  return p;
}

void Component::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (!STOMP_COMPONENT_POOLS || size > kLargest) {
    ::operator delete(p);
    return;
  }
  SizeClass& k = g_classes[ClassOf(size)];
  auto* n = static_cast<FreeNode*>(p);
  n->next = k.free;
  k.free = n;
}

// [SECTION] component

Component::~Component() = default;

Transform* Component::transform() const { return go_->transform(); }
const std::string& Component::name() const { return go_->name; }
bool Component::CompareTag(const std::string& tag) const { return go_->tag == tag; }

void Component::SetEnabled(bool on) {
  if (on == enabled_) return;
  bool was = enabled_;
  enabled_ = on;
  go_->engine().EnabledChanged(this, was);
}

bool Component::isActiveAndEnabled() const { return enabled_ && go_->activeInHierarchy(); }

RoutineId Component::StartCoroutine(Routine routine) { return go_->engine().StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { go_->engine().StopRoutine(id); }
void Component::StopAllCoroutines() { go_->engine().StopRoutines(this); }

void Component::Invoke(const std::string& method, float delay) { go_->engine().InvokeLater(this, method, delay); }
void Component::CancelInvoke(const std::string& method) { go_->engine().CancelInvoke(this, &method); }
void Component::CancelInvoke() { go_->engine().CancelInvoke(this, nullptr); }
bool Component::IsInvoking(const std::string& method) const { return go_->engine().IsInvoking(this, method); }

}  // namespace stomp
