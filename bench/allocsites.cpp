// Where a warm frame's heap allocations come from: the shipped scenes are loaded and warmed
// as in foundation's allocation count, then the allocations of the measured frames are
// grouped by call stack. Each stack is printed with its count per frame, named by its
// innermost functions of the project (addr2line over the executable), and marked "spawn"
// when it passes through the making of an object, else "other": a level frame should
// allocate only for what it spawns. Every level is measured walking, and a few idle.
// Not a timing: a look-up for whoever takes an allocation out of the frame.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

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

// Function names of the sites' addresses, one per address, by one run of addr2line over
// the executable (the recording is over: allocating here counts for nothing).
std::vector<std::string> Names(const std::vector<size_t>& addresses) {
  std::vector<std::string> names(addresses.size(), "?");
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (n <= 0 || addresses.empty()) return names;
  exe[n] = 0;
  const std::string list = "/tmp/allocsites." + std::to_string(getpid());
  if (FILE* f = std::fopen(list.c_str(), "w")) {
    for (size_t a : addresses) std::fprintf(f, "0x%zx\n", a);
    std::fclose(f);
  }
  const std::string cmd = "addr2line -f -C -e '" + std::string(exe) + "' < " + list;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char line[8192];
    for (size_t i = 0; i < names.size() && std::fgets(line, sizeof(line), p); ++i) {
      std::string fn = line;
      fn.erase(fn.find_last_not_of("\n") + 1);
      names[i] = fn;
      if (!std::fgets(line, sizeof(line), p)) break;  // the file:line line
    }
    pclose(p);
  }
  std::remove(list.c_str());
  return names;
}

// Library and allocator frames say nothing about who allocated.
bool Plumbing(const std::string& fn) {
  for (const char* p : {"std::", "void std::", "__gnu_cxx", "operator new", "?", "stomp::bench", "malloc"})
    if (fn.rfind(p, 0) == 0) return true;
  return fn.find(" std::") != std::string::npos && fn.find("stomp::") == std::string::npos;
}

// Without the arguments: "stomp::Engine::Instantiate(...)" -> "Engine::Instantiate".
std::string Short(std::string fn) {
  if (size_t paren = fn.find('('); paren != std::string::npos) fn.resize(paren);
  if (fn.rfind("stomp::", 0) == 0) fn.erase(0, 7);
  return fn;
}

// A site whose stack passes through the making of an object (or its first calls: Awake,
// OnEnable, Start) or the end of one is a spawn.
bool SpawnFrame(const std::string& fn) {
  for (const char* p : {"Engine::Instantiate", "Engine::CreateUnderConstruction", "Engine::CreateGameObject",
                        "Engine::CloneUnderConstruction", "Blueprint::", "Engine::AwakeAndEnable", "Engine::RunStarts",
                        "Engine::ProcessDestroyQueue", "Engine::DestroyNow"})
    if (fn.find(p) != std::string::npos) return true;
  return false;
}

void Print(long long frames) {
  dl_iterate_phdr(FindBase, nullptr);
  std::sort(g_sites, g_sites + g_used, [](const Site& a, const Site& b) { return a.count > b.count; });
  std::vector<size_t> addresses;
  for (int i = 0; i < g_used; ++i)
    for (int d = 0; d < g_sites[i].depth; ++d)
      addresses.push_back(static_cast<size_t>(reinterpret_cast<uintptr_t>(g_sites[i].frames[d]) - g_base - 1));
  const std::vector<std::string> names = Names(addresses);
  const double perFrame = 1.0 / static_cast<double>(std::max(1LL, frames));
  long long spawns = 0;
  std::vector<std::string> lines;
  size_t k = 0;
  for (int i = 0; i < g_used; ++i) {
    bool spawn = false;
    std::string where;
    int shown = 0;
    for (int d = 0; d < g_sites[i].depth; ++d, ++k) {
      const std::string& fn = names[k];
      spawn |= SpawnFrame(fn);
      if (Plumbing(fn) || shown >= 3) continue;
      where += (shown++ ? " <- " : "") + Short(fn);
    }
    if (spawn) spawns += g_sites[i].count;
    char head[64];
    std::snprintf(head, sizeof(head), "  %.2f/frame %s ", static_cast<double>(g_sites[i].count) * perFrame,
                  spawn ? "spawn" : "other");
    lines.push_back(head + (where.empty() ? std::string("(no project frame)") : where));
  }
  std::printf("allocations per frame: %.2f over %lld frames (spawns %.2f, other %.2f), %d sites\n",
              static_cast<double>(g_total) * perFrame, frames, static_cast<double>(spawns) * perFrame,
              static_cast<double>(g_total - spawns) * perFrame, g_used);
  for (const std::string& l : lines) std::printf("%s\n", l.c_str());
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
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (int level = 1; level <= 22; ++level) b->Args({level, 1, 0});
    })
    ->Args({1, 1, 1})
    ->Args({12, 1, 1})
    ->Args({22, 1, 1})
    ->ArgNames({"scene", "walk", "idle"})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stomp

BENCHMARK_MAIN();
