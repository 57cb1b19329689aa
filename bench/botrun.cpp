// A whole level played headless by the runner's bot, as a player's machine would run it
// in a test: the game executable with --headless --autoplay on level 3, to the end, no
// screenshot. Reported as the run's wall time and as how many times faster than real time
// the level's game time went by, on the game process's own CPU time ("speedup", the figure
// for one core, whatever else the machine is doing) and on the wall clock ("wall_speedup").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/resource.h>

namespace {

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

// Runs the bot; the game seconds the level took, or a negative value when it did not win.
double PlayLevel(int scene, std::string& output) {
  const std::string cmd = GameExecutable() + " --headless --autoplay --scene " + std::to_string(scene) + " 2>&1";
  output.clear();
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) output += buf;
  if (pclose(p) != 0) return -1;
  auto at = output.find("outcome: won");
  if (at == std::string::npos) return -1;
  auto open = output.find('(', at);
  return open == std::string::npos ? -1 : std::stod(output.substr(open + 1));
}

void BM_BotPlaysLevel(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  double game = 0, wall = 0, cpu = 0;
  std::string out;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    double c0 = ChildCpuSeconds();
    double seconds = PlayLevel(scene, out);
    cpu += ChildCpuSeconds() - c0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (seconds < 0) {
      state.SkipWithError(("the bot did not win: " + out).c_str());
      return;
    }
    game += seconds;
  }
  state.counters["game_s"] = game / static_cast<double>(state.iterations());
  state.counters["cpu_s"] = cpu / static_cast<double>(state.iterations());
  state.counters["speedup"] = cpu > 0 ? game / cpu : 0;
  state.counters["wall_speedup"] = wall > 0 ? game / wall : 0;
}
BENCHMARK(BM_BotPlaysLevel)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
