// Level 1 (and the busiest, level 22) as shipped, with traffic and the pointer held: the CPU
// cost of one whole frame on the null draw target, of the draw submission alone (interface overlay, culling, draw list,
// hand-off to the null target or to the GL back end off-screen), and the load time of every level. The simulation's
// share of a frame is the whole frame less the draw submission. The frame is also measured without the audio mix (sound
// state kept, no samples rendered).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "WarmScene.h"
#include "game/flow/GameManager.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Log.h"
#include "platform/data/Content.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GlWindow.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/Engine.h"
#include "platform/ui/CanvasModule.h"

namespace stomp {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmFrames = 120;  // the walk is under way, traffic on the street
constexpr int kRestartAfter = 900;

class Level {
 public:
  explicit Level(int scene) : scene_(scene) { Restart(); }
  Engine& engine() { return *warm_->engine; }
  // One frame; the level starts again when it has ended or run long (outside the timing).
  void Step(benchmark::State& state) {
    warm_->engine->Step(kDt);
    if (!Ended()) return;
    state.PauseTiming();
    Restart();
    state.ResumeTiming();
  }
  bool Ended() { return ++frames_ >= kRestartAfter || (GameManager::instance && GameManager::instance->isGameOver); }
  void Restart() {
    warm_.reset();  // the old run goes before the new one starts
    warm_ = std::make_unique<bench::WarmScene>(scene_, true, false, kWarmFrames);
    frames_ = kWarmFrames;
  }

 private:
  int scene_;
  int frames_ = 0;
  std::unique_ptr<bench::WarmScene> warm_;
};

void Submit(Engine& e) {
  auto& render = e.GetModule<RenderModule>();
  e.GetModule<CanvasModule>().Draw();
  render.Cull();
  render.Draw();
}

void BM_Level1Frame(benchmark::State& state) {
  Log::SetEcho(false);
  Level level(1);
  for (auto _ : state) level.Step(state);
}
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMicrosecond);

void BM_Level22Frame(benchmark::State& state) {
  Log::SetEcho(false);
  Level level(22);
  for (auto _ : state) level.Step(state);
}
BENCHMARK(BM_Level22Frame)->Unit(benchmark::kMicrosecond);

// What a frame created: the names of the new objects that are not under another new one
// ("Car x2, Person"), for the frames that ran long.
std::string Spawned(Engine& e, int64_t firstNewId) {
  std::vector<std::pair<std::string, int>> names;
  for (GameObject* g : e.AllObjects()) {
    if (g->GetInstanceID() < firstNewId) continue;
    const Transform* p = g->transform()->parent();
    if (p && p->gameObject()->GetInstanceID() >= firstNewId) continue;
    auto it = std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == g->name; });
    if (it == names.end())
      names.emplace_back(g->name, 1);
    else
      ++it->second;
  }
  std::string out;
  for (const auto& [name, n] : names) out += (out.empty() ? "" : ", ") + name + (n > 1 ? " x" + std::to_string(n) : "");
  return out.empty() ? "nothing" : out;
}

struct SlowFrame {
  int run, frame;  // the run of the level (restarts count up) and the frame within it
  double us, cpuUs;
  std::string spawned;
};

// The CPU time of this thread in microseconds: a frame the scheduler preempted is not slow.
double ThreadCpuUs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

// Times frames one by one; keeps the frames that took over 1 ms of CPU time with what they
// spawned (on a busy machine a frame's wall time also holds other programs' turns).
class FrameClock {
 public:
  void Frame(Engine& e, int run, int frame) {
    const int64_t firstNew = e.run().nextInstanceId;
    const double c0 = ThreadCpuUs();
    const auto t0 = std::chrono::steady_clock::now();
    e.Step(kDt);
    const double t = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    const double c = ThreadCpuUs() - c0;
    us.push_back(t);
    if (c > 1000.0) slow.push_back({run, frame, t, c, Spawned(e, firstNew)});
  }
  // Median, 95th and 99th percentiles and the slowest frame (wall time) as counters; the
  // frames over 1 ms of CPU printed, one a line.
  void Report(benchmark::State& state, const char* what, int level) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p95_us"] = us[us.size() * 95 / 100];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
    state.counters["over_1ms_cpu"] = static_cast<double>(slow.size());
    for (const SlowFrame& f : slow)
      std::printf("level %d %s: run %d frame %d took %.0f us (%.0f us of CPU); spawned: %s\n", level, what, f.run,
                  f.frame, f.us, f.cpuUs, f.spawned.c_str());
  }
  std::vector<double> us;
  std::vector<SlowFrame> slow;
};

// Every frame of a level timed on its own: the median, the 95th and 99th percentiles and
// the slowest frame of the measured run (the mean alone hides the frames that miss a
// deadline), and each frame over 1 ms with what it spawned.
void BM_LevelFrameSpread(benchmark::State& state) {
  Log::SetEcho(false);
  const int scene = static_cast<int>(state.range(0));
  Level level(scene);
  FrameClock clock;
  clock.us.reserve(1 << 16);
  int run = 0, frame = kWarmFrames;
  for (auto _ : state) {
    clock.Frame(level.engine(), run, frame++);
    if (!level.Ended()) continue;
    state.PauseTiming();
    level.Restart();
    ++run, frame = kWarmFrames;
    state.ResumeTiming();
  }
  clock.Report(state, "warm frame", scene);
}
BENCHMARK(BM_LevelFrameSpread)->ArgName("level")->Arg(1)->Arg(12)->Arg(22)->Unit(benchmark::kMicrosecond);

// The first frames after a load, where what is made on first use shows: each iteration
// loads the level afresh and times its first frames with the pointer held.
void BM_LevelFirstFrames(benchmark::State& state) {
  Log::SetEcho(false);
  const int scene = static_cast<int>(state.range(0));
  FrameClock clock;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      bench::WarmScene warm(scene, true, false, 0);
      state.ResumeTiming();
      for (int f = 0; f < kWarmFrames; ++f) clock.Frame(*warm.engine, run, f);
      state.PauseTiming();
    }
    ++run;
    state.ResumeTiming();
  }
  clock.Report(state, "first frames", scene);
}
BENCHMARK(BM_LevelFirstFrames)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(12)
    ->Arg(22)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The same frame with sounds kept in step but not mixed into samples: the simulation and
// the draw list alone. (Headless runs mix on the frame's own thread through the loopback
// device; a player's device mixes on the audio thread.)
void BM_Level1FrameUnmixed(benchmark::State& state) {
  Log::SetEcho(false);
  AudioModule::SetDefaultBackend(AudioModule::Backend::None);
  {
    Level level(1);
    for (auto _ : state) level.Step(state);
  }
  AudioModule::SetDefaultBackend(AudioModule::Backend::Loopback);
}
BENCHMARK(BM_Level1FrameUnmixed)->Unit(benchmark::kMicrosecond);

void BM_Level1DrawSubmission(benchmark::State& state) {
  Log::SetEcho(false);
  Level level(1);
  for (auto _ : state) Submit(level.engine());
}
BENCHMARK(BM_Level1DrawSubmission)->Unit(benchmark::kMicrosecond);

// The same submission drawn by the GL back end into an off-screen target (540 x 960),
// waiting for the frame to finish so that the GPU's work is counted; "draws" is the draw
// calls of the last frame.
void BM_LevelDrawSubmissionGl(benchmark::State& state) {
  Log::SetEcho(false);
  GlWindow window;
  std::string openError;
  bool ctx = window.Open(540, 960, true, openError);
  if (ctx) {
    Level level(static_cast<int>(state.range(0)));
    auto r = std::make_unique<GlRenderer>();
    std::string error;
    if (r->Init(error)) {
      GlRenderer* gl = r.get();
      level.engine().GetModule<RenderModule>().SetScreenSize(540, 960);
      level.engine().GetModule<RenderModule>().SetBackend(std::move(r));
      int pw = 0, ph = 0;
      std::vector<uint8_t> px;
      for (auto _ : state) {
        Submit(level.engine());
        gl->ReadPixels(pw, ph, px);  // waits for the GPU
      }
      state.counters["draws"] = static_cast<double>(gl->drawCalls());
      level.engine().GetModule<RenderModule>().SetBackend(nullptr);
    } else {
      state.SkipWithError(error.c_str());
    }
  } else {
    state.SkipWithError(openError.c_str());
  }
}
BENCHMARK(BM_LevelDrawSubmissionGl)->Arg(1)->Arg(22)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the scene file to a level ready for its first frame; every run reads the files
// afresh (a new loader each time), as on a level change. STOMP_BENCH_DATA names another data
// folder to load from (the page's packed one, written by tools/pagedata.py).
void BM_LoadLevel(benchmark::State& state) {
  Log::SetEcho(false);
  const int scene = static_cast<int>(state.range(0));
  const char* other = std::getenv("STOMP_BENCH_DATA");
  const std::string dir = other && *other ? other : STOMP_DATA_DIR;
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    auto content = std::make_unique<Content>(dir);
    content->Attach(*engine);
    engine->SetActiveScene(content->SceneName(scene), scene);
    state.ResumeTiming();
    content->LoadSceneOrThrow(*engine, scene);
    state.PauseTiming();
    engine.reset();
    content.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadLevel)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stomp

BENCHMARK_MAIN();
