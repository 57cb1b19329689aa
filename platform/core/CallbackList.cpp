#include "platform/core/CallbackList.h"

namespace stomp {

void CallbackList::AddFunction(std::function<void()> fn) {
  Entry e;
  e.fn = std::move(fn);
  entries_.push_back(std::move(e));
}

void CallbackList::RemoveEntry(const Entry& e) {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->SamePair(e)) {
      entries_.erase(std::next(it).base());
      return;
    }
  }
}

void CallbackList::Invoke() const {
  if (entries_.empty()) return;
  // Snapshot: handlers may change the list while it is being raised.
  std::vector<Entry> snapshot = entries_;
  for (const Entry& e : snapshot) {
    if (e.fn) {
      e.fn();
      continue;
    }
    Object* t = e.target.get();
    if (t && e.invoker) e.invoker(t, e.op, e.arg);
  }
}

}  // namespace stomp
