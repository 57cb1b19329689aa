#include "platform/scene/Scheduler.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "platform/core/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"

namespace stomp {

namespace {
// Times this close count as reached (as the engine's fixed steps do).
constexpr double kDueSlack = 1e-6;

// Operation names of delayed calls, kept for the process (engines on several threads add
// to them under the lock); a set's nodes never move.
const std::string* InternMethodName(const std::string& name) {
  static std::mutex lock;
  static std::set<std::string, std::less<>> names;
  std::lock_guard hold(lock);
  return &*names.insert(name).first;
}
}  // namespace

struct Scheduler::RoutineState {
  RoutineId id = 0;
  Ref<Component> owner;
  std::vector<Routine::Handle> stack;  // root first; the top is the one waiting
  bool stopped = false;
  bool running = false;
  void DestroyFrames() {
    while (!stack.empty()) {
      stack.back().destroy();
      stack.pop_back();
    }
  }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() { Clear(); }

// [SECTION] routines

RoutineId Scheduler::Start(Component* owner, Routine routine) {
  if (!routine.valid()) return 0;
  auto r = std::make_unique<RoutineState>();
  r->id = nextRoutine_++;
  r->owner = owner;
  r->stack.push_back(routine.Release());
  RoutineState& ref = *r;
  routines_.push_back(std::move(r));
  RoutineId id = ref.id;
  ResumeOne(ref);  // runs at once to the first wait
  return id;
}

// Resumes the top of the routine's stack and follows nested starts and ends.
// Returns false when the routine has finished.
bool Scheduler::ResumeOne(RoutineState& r) {
  r.running = true;
  r.stack.back().resume();
  while (!r.stopped) {
    Routine::Handle h = r.stack.back();
    if (h.done()) {
      h.destroy();
      r.stack.pop_back();
      if (r.stack.empty()) break;
      r.stack.back().promise().wait = WaitKind::None;
      r.stack.back().resume();
      continue;
    }
    auto& p = h.promise();
    if (p.wait == WaitKind::Child) {
      Routine::Handle child = std::exchange(p.child, {});
      p.wait = WaitKind::None;
      r.stack.push_back(child);
      child.resume();
      continue;
    }
    break;
  }
  r.running = false;
  if (r.stack.empty()) r.stopped = true;
  return !r.stopped;
}

void Scheduler::ResumeDue() {
  auto& t = Time::Mutable();
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState* r = routines_[i].get();
    if (r->stopped) continue;
    Component* owner = r->owner.get();
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
      r->stopped = true;
      continue;
    }
    auto& p = r->stack.back().promise();
    if (p.frame >= t.frameCount) continue;  // every wait lasts at least until the next frame
    bool ready = false;
    switch (p.wait) {
      case WaitKind::GameSeconds:
        ready = t.time + kDueSlack >= p.until;
        break;
      case WaitKind::RealSeconds:
        ready = t.unscaledTime + kDueSlack >= p.until;
        break;
      case WaitKind::Frame:
      case WaitKind::None:
        ready = true;
        break;
      case WaitKind::Child:
        ready = false;
        break;
    }
    if (ready) ResumeOne(*r);
  }
  auto dead = std::remove_if(routines_.begin(), routines_.end(), [](const std::unique_ptr<RoutineState>& r) {
    if (r->stopped && !r->running) {
      r->DestroyFrames();
      return true;
    }
    return false;
  });
  routines_.erase(dead, routines_.end());
}

void Scheduler::Stop(RoutineId id) {
  for (auto& r : routines_)
    if (r->id == id) r->stopped = true;
}

void Scheduler::StopAll(const Component* owner) {
  for (auto& r : routines_)
    if (r->owner.get() == owner) r->stopped = true;
}

bool Scheduler::Running(RoutineId id) const {
  for (auto& r : routines_)
    if (r->id == id) return !r->stopped;
  return false;
}

void Scheduler::ReleaseStopped(const Component* owner) {
  for (auto& r : routines_)
    if (r->stopped && !r->running && (!owner || r->owner.get() == owner)) r->DestroyFrames();
}

void Scheduler::Clear() {
  for (auto& r : routines_) r->DestroyFrames();
  routines_.clear();
}

// [SECTION] delayed calls and destructions

void Scheduler::InvokeLater(Component* owner, const std::string& method, float delay) {
  invokes_.push_back({Ref<Component>(owner), InternMethodName(method), Time::Mutable().time + std::max(0.0f, delay)});
}

void Scheduler::CancelInvoke(const Component* owner, const std::string* method) {
  std::erase_if(invokes_,
                [&](const Invocation& i) { return i.owner.get() == owner && (!method || *i.method == *method); });
}

bool Scheduler::IsInvoking(const Component* owner, const std::string& method) const {
  for (auto& i : invokes_)
    if (i.owner.get() == owner && *i.method == method) return true;
  return false;
}

void Scheduler::DestroyLater(Object* target, float delay) {
  delayedDestroys_.push_back({Ref<Object>(target), Time::Mutable().time + delay});
}

void Scheduler::RunDelayed(std::vector<Object*>& due) {
  double now = Time::Mutable().time;
  if (!invokes_.empty()) {
    // The due calls leave the list in order (into a kept vector), the others close up.
    std::vector<Invocation>& calls = dueInvokes_;
    calls.clear();
    size_t kept = 0;
    for (size_t i = 0; i < invokes_.size(); ++i) {
      if (invokes_[i].due > now + kDueSlack)
        invokes_[kept++] = invokes_[i];
      else
        calls.push_back(invokes_[i]);
    }
    invokes_.resize(kept);
    for (auto& i : calls)
      if (Component* c = i.owner.get()) CallOperation(*c, *i.method, Value{});
    calls.clear();
  }
  due.clear();
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].due <= now + kDueSlack) {
      due.push_back(delayedDestroys_[i].target.get());
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

}  // namespace stomp
