// Small blocks for the scene's objects and their lists. One free list per 16-byte size
// class up to 512 bytes; memory is carved from 64 KiB blocks and kept for reuse (never
// handed back), so taking and returning a block is a few instructions where the general
// heap costs tens of nanoseconds. The engine makes and destroys objects on one thread, and
// each thread has pools of its own (engines on several threads take no lock).
// Under the address sanitizer every block comes from the plain heap, so that a use after
// destruction is still caught.
#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define STOMP_SCENE_POOLS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STOMP_SCENE_POOLS 0
#endif
#endif
#ifndef STOMP_SCENE_POOLS
#define STOMP_SCENE_POOLS 1
#endif

namespace stomp {

class SmallPool {
 public:
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kLargest = 512;

  void* Allocate(std::size_t size) {
    if (!STOMP_SCENE_POOLS || size > kLargest) return ::operator new(size);
    SizeClass& k = classes_[ClassOf(size)];
    if (FreeNode* n = k.free) {
      k.free = n->next;
      return n;
    }
    return Carve(k, ClassOf(size) * kGrain);
  }

  void Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!STOMP_SCENE_POOLS || size > kLargest) {
      ::operator delete(p);
      return;
    }
    SizeClass& k = classes_[ClassOf(size)];
    auto* n = static_cast<FreeNode*>(p);
    n->next = k.free;
    k.free = n;
  }

 private:
  struct FreeNode {
    FreeNode* next;
  };
  struct SizeClass {
    FreeNode* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
  };
  static constexpr std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }
  void* Carve(SizeClass& k, std::size_t stride);

  SizeClass classes_[kLargest / kGrain + 1];
};

// Components: those of one size sit together, so a frame's walk over them stays in cache.
extern constinit thread_local SmallPool g_componentPool;
// Game objects and the engine's per-object lists (components, children).
extern constinit thread_local SmallPool g_scenePool;

// A standard allocator over the scene pool, for the small vectors every object carries.
template <class T>
struct ScenePoolAllocator {
  using value_type = T;
  static_assert(alignof(T) <= SmallPool::kGrain);
  ScenePoolAllocator() = default;
  template <class U>
  ScenePoolAllocator(const ScenePoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(g_scenePool.Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { g_scenePool.Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const ScenePoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace stomp
