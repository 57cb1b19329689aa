// The headless program's allocator settings. A run reads its data in a burst of large
// buffers (files, decoded models) that it frees moments later: by default each buffer above
// 128 KiB is mapped and unmapped on its own and freed memory at the heap's top goes back to
// the system, so every new buffer faults its pages in afresh. The program runs briefly and
// ends, so it keeps what it freed for its next buffers instead.
#include <malloc.h>

namespace stomp::app {
namespace {
const bool kAllocatorSet [[maybe_unused]] = [] {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 8 << 20);
  return true;
}();
}  // namespace
}  // namespace stomp::app
