// A multicast list of parameterless callbacks, each a (target, operation) pair.
// Rules: Add appends (the same pair may be added twice and then runs twice); Remove takes
// out the last equal entry; Invoke runs the entries in the order added over a snapshot taken
// when the raise began, so handlers may add or remove entries (themselves included) without
// changing that raise; an empty list does nothing. A destroyed target is skipped. A raise
// copies nothing: only a change made during a raise copies the list.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace stomp {

class CallbackList {
 public:
  // Calls `op` on `target`. Code entries use a thunk per member function; data entries use
  // a reflected operation (op points to its descriptor).
  using Invoker = void (*)(Object* target, const void* op, const Value& arg);

  struct Entry {
    Ref<Object> target;
    Invoker invoker = nullptr;
    const void* op = nullptr;
    Value arg;                 // fixed argument of a data entry
    std::function<void()> fn;  // plain function entries (no target); never equal to another
    bool fromData = false;
    bool SamePair(const Entry& o) const {
      return target == o.target && invoker == o.invoker && op == o.op && !fn && !o.fn;
    }
  };

  CallbackList() = default;
  CallbackList(const CallbackList& o);
  CallbackList& operator=(const CallbackList& o);
  ~CallbackList();

  // From code: list.Add<&CarCon::Fly>(this).
  template <auto Method, class T>
  void Add(T* target) {
    AddEntry(MakeEntry<Method>(target));
  }
  template <auto Method, class T>
  void Remove(T* target) {
    RemoveEntry(MakeEntry<Method>(target));
  }
  // A plain function with no target; cannot be removed individually.
  void AddFunction(std::function<void()> fn);
  void AddEntry(Entry e);
  void RemoveEntry(const Entry& e);
  void Clear();

  void Invoke() const;
  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  template <auto Method>
  static void Thunk(Object* target, const void*, const Value&) {
    using C = typename MemberClass<decltype(Method)>::type;
    (static_cast<C*>(target)->*Method)();
  }
  template <class M>
  struct MemberClass;
  template <class C, class R>
  struct MemberClass<R (C::*)()> {
    using type = C;
  };
  template <auto Method, class T>
  static Entry MakeEntry(T* target) {
    Entry e;
    e.target = Ref<Object>(static_cast<Object*>(target));
    e.invoker = &Thunk<Method>;
    return e;
  }

  struct Raise;
  void BeforeChange();

  std::vector<Entry> entries_;
  mutable Raise* raise_ = nullptr;  // the outermost raise in progress
};

}  // namespace stomp
