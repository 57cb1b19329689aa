// Whole levels played headless by the runner's bot, as level makers and the curve test run
// them: the game executable in batch mode (--levels L --seeds 1-10 --autoplay, one process),
// to the end of every run. Reported per level, on one thread (--jobs 1), as how many times
// faster than real time the level's game time went by, on the game process's own CPU time
// ("speedup", the figure for one core, whatever else the machine is doing) and on the wall
// clock ("wall_speedup"); then all levels on all those seeds in one batch on 1, 2 and every
// hardware thread (jobs 0: the batch's default; "wall_s" is the figure to watch there), and
// the fixed cost of one headless run (process start, load and a first frame: --frames 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/resource.h>

namespace {

constexpr int kSeeds = 10;
constexpr int kLevels = 22;

// CPU seconds of the finished child processes so far.
double ChildCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The game executable sits next to the benchmarks.
std::string GameExecutable() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::path(".") : self.parent_path()) / "stomp";
}

// Runs the game; false when it did not exit with 0.
bool Run(const std::string& args, std::string& output) {
  const std::string cmd = GameExecutable() + " " + args + " 2>&1";
  output.clear();
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return false;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) output += buf;
  return pclose(p) == 0;
}

// The game seconds of every won run in a batch's output; -1 when a run did not win.
double GameSeconds(const std::string& output, int runs) {
  double total = 0;
  int won = 0;
  for (size_t at = output.find("outcome: won"); at != std::string::npos; at = output.find("outcome: won", at + 1)) {
    const size_t open = output.find('(', at);
    if (open == std::string::npos) return -1;
    total += std::stod(output.substr(open + 1));
    ++won;
  }
  return won == runs ? total : -1;
}

// Times `args` (a batch of `runs` runs) and reports the speed-up over the game time played.
void TimeBatch(benchmark::State& state, const std::string& args, int runs) {
  double game = 0, wall = 0, cpu = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    double c0 = ChildCpuSeconds();
    std::string out;
    const bool ok = Run(args, out);
    cpu += ChildCpuSeconds() - c0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double seconds = ok ? GameSeconds(out, runs) : -1;
    if (seconds < 0) {
      state.SkipWithError(("the bot did not win every run: " + out).c_str());
      return;
    }
    game += seconds;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["game_s"] = game / n;
  state.counters["wall_s"] = wall / n;
  state.counters["cpu_s"] = cpu / n;
  state.counters["speedup"] = cpu > 0 ? game / cpu : 0;
  state.counters["wall_speedup"] = wall > 0 ? game / wall : 0;
}

void BM_BotPlaysLevel(benchmark::State& state) {
  const std::string level = std::to_string(state.range(0));
  TimeBatch(state, "--levels " + level + " --seeds 1-" + std::to_string(kSeeds) + " --autoplay --jobs 1", kSeeds);
}
BENCHMARK(BM_BotPlaysLevel)->DenseRange(1, kLevels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_BotPlaysEveryLevel(benchmark::State& state) {
  const std::string jobs = state.range(0) > 0 ? " --jobs " + std::to_string(state.range(0)) : "";
  TimeBatch(state,
            "--levels 1-" + std::to_string(kLevels) + " --seeds 1-" + std::to_string(kSeeds) + " --autoplay" + jobs,
            kLevels * kSeeds);
}
BENCHMARK(BM_BotPlaysEveryLevel)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Start to first steady frame: a headless run of one frame of level 1, exit included.
void BM_HeadlessFixedCost(benchmark::State& state) {
  double cpu = 0;
  for (auto _ : state) {
    double c0 = ChildCpuSeconds();
    std::string out;
    if (!Run("--headless --scene 1 --frames 1", out)) {
      state.SkipWithError(("the headless run failed: " + out).c_str());
      return;
    }
    cpu += ChildCpuSeconds() - c0;
  }
  state.counters["cpu_ms"] = 1e3 * cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessFixedCost)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
