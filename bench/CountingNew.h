// Replacements of the global operator new and delete that tell a benchmark of every
// allocation: include this in the one source of a benchmark program (it defines the
// operators) and point `bench::g_onAllocate` at what should happen.
#pragma once

#include <cstdlib>
#include <new>

namespace stomp::bench {
// Called at every allocation through operator new, before it is made; null: nothing is told.
inline void (*g_onAllocate)() = nullptr;
}  // namespace stomp::bench

// The replacements pair malloc with free on purpose; the compiler sees new matched with free
// once they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  if (stomp::bench::g_onAllocate) stomp::bench::g_onAllocate();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (stomp::bench::g_onAllocate) stomp::bench::g_onAllocate();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
