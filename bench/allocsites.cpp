// Where a warm frame's heap allocations come from: the shipped scenes are loaded and warmed
// as in foundation's allocation count, then the allocations of the measured frames are
// grouped by call stack. The stacks are printed at exit as addresses inside the executable
// (`addr2line -f -C -i -e bench_allocsites ADDR...` names them) with their counts per frame.
// Not a timing: a look-up for whoever takes an allocation out of the frame.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "CountingNew.h"
#include "WarmScene.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Content.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/services/Analytics.h"

namespace {

constexpr int kDepth = 14;
constexpr int kSlots = 4096;
struct Site {
  void* frames[kDepth];
  int depth;
  long long count;
};
// Fixed storage: the recorder must not allocate.
Site g_sites[kSlots];
int g_used = 0;
bool g_inside = false;
long long g_total = 0;

void Record() {
  if (g_inside) return;
  g_inside = true;
  void* frames[kDepth + 2];
  int n = backtrace(frames, kDepth + 2);
  // Frame 0 is Record, 1 is operator new.
  int depth = std::max(0, n - 2);
  ++g_total;
  Site* hit = nullptr;
  for (int i = 0; i < g_used && !hit; ++i)
    if (g_sites[i].depth == depth && std::memcmp(g_sites[i].frames, frames + 2, sizeof(void*) * depth) == 0)
      hit = &g_sites[i];
  if (!hit && g_used < kSlots) {
    hit = &g_sites[g_used++];
    std::memcpy(hit->frames, frames + 2, sizeof(void*) * depth);
    hit->depth = depth;
    hit->count = 0;
  }
  if (hit) ++hit->count;
  g_inside = false;
}

uintptr_t g_base = 0;
int FindBase(dl_phdr_info* info, size_t, void*) {
  if (!g_base) g_base = info->dlpi_addr;  // the first entry is the executable
  return 1;
}

void Print(long long frames) {
  dl_iterate_phdr(FindBase, nullptr);
  std::sort(g_sites, g_sites + g_used, [](const Site& a, const Site& b) { return a.count > b.count; });
  std::printf("allocations per frame: %.2f over %lld frames, %d sites\n",
              static_cast<double>(g_total) / static_cast<double>(std::max(1LL, frames)), frames, g_used);
  for (int i = 0; i < g_used; ++i) {
    std::printf("%.2f/frame:", static_cast<double>(g_sites[i].count) / static_cast<double>(std::max(1LL, frames)));
    for (int d = 0; d < g_sites[i].depth; ++d)
      std::printf(" 0x%zx", static_cast<size_t>(reinterpret_cast<uintptr_t>(g_sites[i].frames[d]) - g_base - 1));
    std::printf("\n");
  }
  g_used = 0;
  g_total = 0;
}

}  // namespace

namespace stomp {
namespace {

// Arguments as in foundation's BM_SceneFrameAllocations: scene, pointer held, time scale 0.
void BM_AllocationSites(benchmark::State& st) {
  bench::WarmScene warm(static_cast<int>(st.range(0)), st.range(1) != 0, st.range(2) != 0);
  Engine* engine = warm.engine.get();
  long long frames = 0;
  bench::g_onAllocate = &Record;
  for (auto _ : st) {
    engine->Step(1.0f / 60.0f);
    ++frames;
  }
  bench::g_onAllocate = nullptr;
  std::printf("scene %d walk %d idle %d\n", static_cast<int>(st.range(0)), static_cast<int>(st.range(1)),
              static_cast<int>(st.range(2)));
  Print(frames);
}
BENCHMARK(BM_AllocationSites)
    ->Args({0, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Args({3, 1, 0})
    ->Args({12, 1, 0})
    ->Args({12, 1, 1})
    ->Args({22, 1, 0})
    ->Args({22, 1, 1})
    ->ArgNames({"scene", "walk", "idle"})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stomp

BENCHMARK_MAIN();
