// Audio: a play from a warm pool (allocations, objects made, time), starting a sound on a
// free source and OpenAL voice, and the first frame of the title in a new engine (where
// the sounds it plays first get their samples).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <new>

#include "kit/audio/AudioManager.h"
#include "kit/audio/AudioUnit.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundCache.h"
#include "platform/core/Log.h"
#include "platform/data/Content.h"
#include "platform/scene/Engine.h"

#ifndef STOMP_SOUND_DIR
#define STOMP_SOUND_DIR ""
#endif

namespace {
long long g_allocations = 0;
}

// Counting replacements of the global allocator. GCC cannot see that this new and delete
// are a pair and warns about malloc/free behind them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace stomp {
namespace {

struct World {
  Engine engine;
  Content content{std::string(STOMP_TEST_FIXTURES) + "/audio"};
  World() {
    Log::SetEcho(false);
    content.Attach(engine);
    content.LoadSceneOrThrow(engine, 0);
  }
  AssetRef<AudioData> Sound(const char* name) {
    return std::dynamic_pointer_cast<AudioData>(
        content.LoadAsset(std::string("audio/sounds/") + name + ".json", nullptr));
  }
};

void BM_PlayFromWarmPool(benchmark::State& state) {
  World w;
  AudioManager* m = AudioManager::Instance();
  auto sound = w.Sound("Two");
  // Warm: a player that has played through a frame (its components have started), the
  // pool, the queues and the voice.
  for (int i = 0; i < 4; ++i) {
    AudioUnit* u = m->Play(sound);
    w.engine.Step(1.0f / 60);
    u->Stop();
    w.engine.Step(1.0f / 60);
  }
  size_t objects = w.engine.AllObjects().size();
  long long allocations = 0, plays = 0, first = -1;
  for (auto _ : state) {
    long long before = g_allocations;
    AudioUnit* u = m->Play(sound);
    long long n = g_allocations - before;
    if (first < 0) first = n;
    allocations += n;
    ++plays;
    state.PauseTiming();
    // Back into the pool for the next round (with arg 1 after a frame of playing).
    if (state.range(0)) {
      w.engine.Step(1.0f / 60);
      u->Stop();
      w.engine.Step(1.0f / 60);
    } else {
      u->Stop();
    }
    state.ResumeTiming();
  }
  state.counters["allocs_per_play"] = static_cast<double>(allocations) / static_cast<double>(plays);
  state.counters["allocs_first_play"] = static_cast<double>(first);
  state.counters["objects_made"] = static_cast<double>(w.engine.AllObjects().size() - objects);
}
// Argument 1: each sound plays through a frame before it ends, as in the game.
BENCHMARK(BM_PlayFromWarmPool)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Play() on a stopped source, then the end-of-frame mirror that puts it on a free voice.
void BM_StartSoundOnFreeSource(benchmark::State& state) {
  World w;
  auto clip = w.Sound("One")->clips[0];
  AudioSource* s = w.engine.CreateGameObject("Speaker")->AddComponent<AudioSource>();
  s->clip = clip;
  auto& audio = w.engine.GetModule<AudioModule>();
  s->Play();
  audio.EndFrame();  // the clip's OpenAL buffer is made once, here
  s->Stop();
  long long allocations = 0, starts = 0;
  for (auto _ : state) {
    long long before = g_allocations;
    s->Play();
    audio.EndFrame();
    allocations += g_allocations - before;
    ++starts;
    state.PauseTiming();
    s->Stop();
    state.ResumeTiming();
  }
  state.counters["allocs_per_start"] = static_cast<double>(allocations) / static_cast<double>(starts);
}
BENCHMARK(BM_StartSoundOnFreeSource)->Unit(benchmark::kMicrosecond);

// The first frame of a scene (0 the title: its music; 1 level 1: music and street) in a new
// engine, as a headless run starts it, with the samples of the sounds it starts synthesised
// then (second argument 0: nothing made ahead, as before the build made them), read at load
// from the samples made at build time (1: what the runner does), or kept from an earlier
// engine of the process (2). The time is the first frame's; "load_ms" is the load before.
void BM_FirstFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int scene = static_cast<int>(state.range(0));
  const int from = static_cast<int>(state.range(1));
  Log::SetEcho(false);
  double load = 0;
  for (auto _ : state) {
    SoundCache::SetFolder(from == 1 ? STOMP_SOUND_DIR : "");
    if (from != 2) SoundCache::ForgetAll();
    const auto t0 = Clock::now();
    Engine engine;
    Content content(STOMP_DATA_DIR);
    content.Attach(engine);
    engine.SetActiveScene(content.SceneName(scene), scene);
    content.LoadSceneOrThrow(engine, scene);
    const auto t1 = Clock::now();
    engine.Step(1.0f / 60);
    const auto t2 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    load += std::chrono::duration<double>(t1 - t0).count();
  }
  state.counters["load_ms"] = 1000 * load / static_cast<double>(state.iterations());
  SoundCache::SetFolder("");
}
BENCHMARK(BM_FirstFrame)->ArgsProduct({{0, 1}, {0, 1, 2}})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stomp

BENCHMARK_MAIN();
