// RunContext: the state of one run of the engine, which the static accessors (Time, Log,
// Random, object ids, the current engine) read and write. Each Engine owns one and makes it
// current while it is created, stepped, loaded or told to; two engines in one process share
// none of it. Outside any engine a stand-in context of the thread serves (objects made by
// plain code, log lines written before the first engine). The current context is the
// thread's: engines on different threads run side by side.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"

namespace stomp {

class Engine;

class RunContext {
 public:
  RunContext();
  ~RunContext();
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  // The context in force: the current engine's, else the process-wide one.
  static RunContext& Current() { return current_ ? *current_ : Process(); }
  static RunContext& Process();
  // Makes this context current; returns the one it replaced.
  RunContext* MakeCurrent() {
    RunContext* was = current_;
    current_ = this;
    return was;
  }
  static void Restore(RunContext* previous) { current_ = previous; }

  // Per-run state of a subsystem that keeps records (analytics events, haptic requests):
  // made on first use, dropped with the run.
  template <class S>
  S& Get() {
    static const size_t slot = NextSlot();
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    Slot& s = slots_[slot];
    if (!s.ptr) s = {new S(), [](void* p) { delete static_cast<S*>(p); }};
    return *static_cast<S*>(s.ptr);
  }

  Time::State time;
  std::vector<LogLine> logLines;
  long long logFrame = 0;
  std::mt19937_64 random{0x5eed};
  int64_t nextInstanceId = 1;
  HandleTable* handles;
  Engine* engine = nullptr;

 private:
  struct Slot {
    void* ptr = nullptr;
    void (*destroy)(void*) = nullptr;
  };
  static size_t NextSlot();
  static thread_local RunContext* current_;
  std::vector<Slot> slots_;
};

// Makes a context current for a scope, then puts the previous one back.
class RunScope {
 public:
  explicit RunScope(RunContext& run) : previous_(run.MakeCurrent()) {}
  ~RunScope() { RunContext::Restore(previous_); }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  RunContext* previous_;
};

}  // namespace stomp
