// Small callables that never allocate, for tables built once per type (reflected fields,
// operations, kinds): each stored callable costs one call thunk, where a std::function
// costs a vtable of copy, destroy and target queries per lambda type.
//
//   InlineFn<void*(Object&)> at = [member](Object& o) -> void* { return &(...).*member; };
//   if (at) p = at(o);
//
// InlineFn holds a trivially copyable callable of at most two pointers and a member pointer
// (a lambda capturing member or function pointers). FnRef refers to a callable that outlives
// it (a parameter's argument), as `const std::function<...>&` parameters would, without the
// copy.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace stomp {

template <class Sig>
class InlineFn;

template <class R, class... A>
class InlineFn<R(A...)> {
  struct Probe {};
  // Room for a member function pointer and two more pointers (the largest capture in use:
  // a getter and a setter, or a method pointer).
  static constexpr size_t kSize = sizeof(void(Probe::*)()) + 2 * sizeof(void*);
  static constexpr size_t kAlign = alignof(void(Probe::*)());

 public:
  InlineFn() = default;
  InlineFn(std::nullptr_t) {}  // NOLINT: assigned from nullptr as std::function is
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFn> &&
                                              std::is_invocable_r_v<R, const std::decay_t<F>&, A...>>>
  InlineFn(F&& f) {  // NOLINT: converts from a lambda as std::function does
    using D = std::decay_t<F>;
    static_assert(std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>,
                  "InlineFn holds trivially copyable callables only");
    static_assert(sizeof(D) <= kSize && alignof(D) <= kAlign, "callable too large (or too aligned) for InlineFn");
    ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
    call_ = [](const void* b, A... a) -> R { return (*std::launder(static_cast<const D*>(b)))(std::forward<A>(a)...); };
  }

  explicit operator bool() const { return call_ != nullptr; }
  R operator()(A... a) const { return call_(buf_, std::forward<A>(a)...); }

 private:
  alignas(kAlign) unsigned char buf_[kSize] = {};
  R (*call_)(const void*, A...) = nullptr;
};

template <class Sig>
class FnRef;

template <class R, class... A>
class FnRef<R(A...)> {
 public:
  template <class F,
            class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FnRef> && std::is_invocable_r_v<R, F&, A...>>>
  FnRef(F&& f)  // NOLINT: binds to a lambda argument as a std::function parameter does
      : obj_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))) {
    call_ = [](void* o, A... a) -> R {
      return (*static_cast<std::add_pointer_t<std::remove_reference_t<F>>>(o))(std::forward<A>(a)...);
    };
  }
  R operator()(A... a) const { return call_(obj_, std::forward<A>(a)...); }

 private:
  void* obj_;
  R (*call_)(void*, A...);
};

}  // namespace stomp
