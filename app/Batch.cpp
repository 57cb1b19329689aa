// The batch: every level of a range on every seed of a range, one headless run each, on
// one or more threads of this process. Each thread runs whole runs with an engine of its
// own (engines share no mutable state); what a run prints is collected and printed when
// every run before it has printed, so the output is the same whatever the number of threads.
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/Runner.h"
#include "platform/core/Console.h"
#include "platform/data/JsonRead.h"

namespace stomp::app {

namespace {

struct BatchPlan {
  const Options& options;
  int firstLevel, levels;  // firstLevel -1: the --scene (or scene 0) of the command line
  uint64_t seeds;
  uint64_t runs() const { return static_cast<uint64_t>(levels) * seeds; }
};

BatchPlan PlanOf(const Options& o) {
  const bool byLevel = o.levelsFirst > 0;
  return {o, byLevel ? o.levelsFirst : -1, byLevel ? o.levelsLast - o.levelsFirst + 1 : 1,
          o.seedsLast - o.seedsFirst + 1};
}

// A bad command line or bad data fails every run alike: the batch stops at the first.
bool StopsBatch(int rc) { return rc != kRan && rc != kLost; }

// Run `index` of the plan (levels in order, each on every seed): its line and exit code.
int PlayRun(const BatchPlan& plan, uint64_t index) {
  Options run = plan.options;
  run.levelsFirst = run.levelsLast = 0;
  run.seedsGiven = false;
  run.jobs = 0;
  run.endAtOutcome = true;
  const uint64_t seed = plan.options.seedsFirst + index % plan.seeds;
  if (plan.firstLevel > 0) run.scene = std::to_string(plan.firstLevel + static_cast<int>(index / plan.seeds));
  run.seed = seed, run.seedGiven = true;
  Console::OutF("level %s seed %llu: ", ValidUtf8(run.scene.empty() ? "0" : run.scene).c_str(),
                static_cast<unsigned long long>(seed));
  const int rc = RunHeadlessRun(run);
  if (StopsBatch(rc)) Console::OutF("stopped with exit code %d\n", rc);
  return rc;
}

int Rank(int rc) { return rc == kRan ? 0 : rc == kLost ? 1 : 2; }

int RunInOrder(const BatchPlan& plan) {
  int worst = kRan;
  for (uint64_t i = 0; i < plan.runs(); ++i) {
    const int rc = PlayRun(plan, i);
    if (Rank(rc) > Rank(worst)) worst = rc;
    if (StopsBatch(rc)) return rc;
  }
  return worst;
}

// The runs on `jobs` threads. A thread takes the next run not yet taken, at most a few
// dozen runs ahead of the oldest one not yet printed (so that a slow run does not make the
// text of thousands wait in memory); this thread prints the runs' texts in order.
class ParallelBatch {
 public:
  ParallelBatch(const BatchPlan& plan, int jobs) : plan_(plan), jobs_(jobs) {}

  int Run() {
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(jobs_));
    for (int j = 0; j < jobs_; ++j) threads.emplace_back([this] { Work(); });
    const int rc = Print();
    for (std::thread& t : threads) t.join();
    return rc;
  }

 private:
  struct Done {
    ConsoleText text;
    int rc = kRan;
  };

  void Work() {
    for (;;) {
      uint64_t index;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || next_ >= plan_.runs() || next_ < printed_ + Window(); });
        if (stop_ || next_ >= plan_.runs()) break;
        index = next_++;
      }
      Done done;
      Console::Collect(&done.text);
      done.rc = PlayRun(plan_, index);
      Console::Collect(nullptr);
      std::lock_guard lock(mutex_);
      done_.emplace(index, std::move(done));
      changed_.notify_all();
    }
    DropContent();
  }

  int Print() {
    int worst = kRan;
    for (uint64_t i = 0; i < plan_.runs(); ++i) {
      Done done;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return done_.count(i) > 0; });
        done = std::move(done_.at(i));
        done_.erase(i);
        printed_ = i + 1;
        if (StopsBatch(done.rc)) stop_ = true;
        changed_.notify_all();
      }
      done.text.Print();
      if (Rank(done.rc) > Rank(worst)) worst = done.rc;
      if (StopsBatch(done.rc)) return done.rc;
    }
    return worst;
  }

  uint64_t Window() const { return 8 * static_cast<uint64_t>(jobs_); }

  const BatchPlan& plan_;
  const int jobs_;
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t next_ = 0;     // the next run to take
  uint64_t printed_ = 0;  // runs printed
  bool stop_ = false;
  std::map<uint64_t, Done> done_;  // finished, not yet printed
};

int JobsOf(const Options& o, uint64_t runs) {
  uint64_t jobs = o.jobs > 0 ? static_cast<uint64_t>(o.jobs) : std::max(1u, std::thread::hardware_concurrency());
  jobs = std::min({jobs, kMaxJobs, runs});
  return static_cast<int>(std::max<uint64_t>(jobs, 1));
}

}  // namespace

int RunBatch(const Options& o) {
  // A batch reports outcomes: with no --audio-out (it is for one run) the set-up gives its
  // runs the sound back end that keeps their sounds' state and renders nothing.
  SetUpHeadless(o);
  ShareContent(true);
  const BatchPlan plan = PlanOf(o);
  const int jobs = JobsOf(o, plan.runs());
  const int rc = jobs == 1 ? RunInOrder(plan) : ParallelBatch(plan, jobs).Run();
  ShareContent(false);
  DropContent();
  return rc;
}

}  // namespace stomp::app
