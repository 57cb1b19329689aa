#include "platform/core/CallbackList.h"

namespace stomp {

// What a raise in progress keeps alive: the storage it walks when the list changes (or
// goes away) under it. Lives on the stack of the outermost raise.
struct CallbackList::Raise {
  std::vector<std::vector<Entry>> kept;
  bool listGone = false;
};

CallbackList::CallbackList(const CallbackList& o) : entries_(o.entries_) {}

CallbackList& CallbackList::operator=(const CallbackList& o) {
  if (this != &o) {
    BeforeChange();
    entries_ = o.entries_;
  }
  return *this;
}

CallbackList::~CallbackList() {
  if (raise_) {
    raise_->kept.push_back(std::move(entries_));
    raise_->listGone = true;
  }
}

void CallbackList::BeforeChange() {
  if (!raise_) return;
  // A raise walks the current storage: hand it to the raise and change a copy.
  std::vector<Entry> copy = entries_;
  raise_->kept.push_back(std::move(entries_));
  entries_ = std::move(copy);
}

void CallbackList::AddFunction(std::function<void()> fn) {
  Entry e;
  e.fn = std::move(fn);
  BeforeChange();
  entries_.push_back(std::move(e));
}

void CallbackList::AddEntry(Entry e) {
  BeforeChange();
  entries_.push_back(std::move(e));
}

void CallbackList::RemoveEntry(const Entry& e) {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->SamePair(e)) {
      size_t at = static_cast<size_t>(std::distance(entries_.begin(), std::next(it).base()));
      BeforeChange();
      entries_.erase(entries_.begin() + static_cast<long>(at));
      return;
    }
  }
}

void CallbackList::Clear() {
  if (entries_.empty()) return;
  BeforeChange();
  entries_.clear();
}

void CallbackList::Invoke() const {
  if (entries_.empty()) return;
  // No copy: the walk goes over the storage as it stood; a change during the raise moves
  // that storage into the raise (see BeforeChange), so the walk is never disturbed.
  Raise local;
  const bool outermost = raise_ == nullptr;
  if (outermost) raise_ = &local;
  Raise* raise = raise_;
  const Entry* data = entries_.data();
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    const Entry& e = data[i];
    if (e.fn) {
      e.fn();
    } else if (e.invoker) {
      if (Object* t = e.target.get()) e.invoker(t, e.op, e.arg);
    }
  }
  if (outermost && !raise->listGone) raise_ = nullptr;
}

}  // namespace stomp
