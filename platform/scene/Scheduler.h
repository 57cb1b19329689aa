// Scheduler: what an engine runs later on its components' behalf. Timed routines
// (coroutines resumed when their wait is over), delayed calls of a component's operations
// and delayed destructions. The engine owns one and drives it at step 5 of the frame
// (Engine.h); the scheduler knows components only through handles, so a component gone in
// the meantime ends what it had scheduled.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/Routine.h"

namespace stomp {

class Component;

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // --- routines ----------------------------------------------------------------------
  // Runs the routine at once to its first wait; 0 for an empty routine.
  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  bool Running(RoutineId id) const;
  // Resumes every routine whose wait is over; ends those whose owner is gone or inactive.
  void ResumeDue();
  // Frees the frames of stopped routines that are not running now (of `owner` only, when
  // given): their locals are destroyed before the objects they may point at.
  void ReleaseStopped(const Component* owner = nullptr);
  // Ends every routine at once (the engine's teardown).
  void Clear();

  // --- delayed calls -----------------------------------------------------------------
  void InvokeLater(Component* owner, const std::string& method, float delay);
  void CancelInvoke(const Component* owner, const std::string* method);  // null: every method
  bool IsInvoking(const Component* owner, const std::string& method) const;

  // --- delayed destructions ----------------------------------------------------------
  void DestroyLater(Object* target, float delay);
  void ForgetDelayedDestroys() { delayedDestroys_.clear(); }

  // Makes the delayed calls that are due, in order of scheduling, then leaves in `due` the
  // objects whose delayed destruction is due (the engine queues them).
  void RunDelayed(std::vector<Object*>& due);

 private:
  struct RoutineState;
  struct Invocation {
    Ref<Component> owner;
    const std::string* method;  // interned: scheduling a call allocates nothing once warm
    double due;
  };
  struct DelayedDestroy {
    Ref<Object> target;
    double due;
  };
  bool ResumeOne(RoutineState& r);

  std::vector<std::unique_ptr<RoutineState>> routines_;
  RoutineId nextRoutine_ = 1;
  std::vector<Invocation> invokes_;
  std::vector<Invocation> dueInvokes_;  // the calls being made, during RunDelayed
  std::vector<DelayedDestroy> delayedDestroys_;
};

}  // namespace stomp
