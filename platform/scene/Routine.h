// Timed routines as C++20 coroutines. A routine is a member function returning Routine
// that co_awaits WaitForSeconds (game time), WaitForSecondsRealtime, NextFrame() or
// another Routine (runs it as a nested routine and resumes when it ends).
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Coroutine.h"

namespace stomp {

using RoutineId = uint64_t;

enum class WaitKind { None, GameSeconds, RealSeconds, Frame, Child };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;                          // game or real time to resume at
    long long frame = 0;                       // frame the wait was made in
    co::coroutine_handle<promise_type> child;  // nested routine being waited for
    co::coroutine_handle<> parent;

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

  // co_await on a routine: the scheduler runs it as a nested routine.
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(co::coroutine_handle<P> parent) noexcept {
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = Release();
  }
  void await_resume() const noexcept {}

 private:
  Handle h_;
};

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace stomp
