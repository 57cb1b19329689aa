/*
 * Checks two holders of callables: InlineFn, which keeps a callable and can be copied, emptied and
 * tested for being empty, and FnRef, which refers to a callable that lives elsewhere. The first
 * test calls each stored lambda directly and through a copy; the second looks at the state that
 * the calls leave in the caller's variables.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/InlineFn.h"

namespace stomp {
namespace inline_fn_test {
namespace {

struct Base {
  virtual ~Base() = default;
  int tag = 0;
};
struct Host : Base {
  int a = 1;
  double b = 2.5;
  std::string c = "three";
  int Twice(int v) const { return 2 * v + a; }
};

double Half(const Host& h) { return h.b / 2; }

// The captures reflection stores: a member pointer, a method pointer, two function pointers.
TEST(InlineFn, CallsWhatItHoldsAndCopiesKeepIt) {
  Host h;
  h.a = 7;
  struct Case {
    const char* what;
    // The signature knows only Base, so each lambda casts down to Host; that static_cast is valid
    // because the object passed below is a Host.
    InlineFn<std::string(Base&)> fn;
    std::string want;
  };
  int Host::*member = &Host::a;
  int (Host::*method)(int) const = &Host::Twice;
  double (*get)(const Host&) = &Half;
  std::string Host::*text = &Host::c;
  // With a = 7, Twice(10) is 2 * 10 + 7 = 27. Half gives 1.25, which std::to_string writes with
  // six decimals after the text "three".
  const Case cases[] = {
      {"member", [member](Base& o) { return std::to_string(static_cast<Host&>(o).*member); }, "7"},
      {"method", [method](Base& o) { return std::to_string((static_cast<Host&>(o).*method)(10)); }, "27"},
      {"two functions",
       [get, text](Base& o) { return static_cast<Host&>(o).*text + std::to_string(get(static_cast<Host&>(o))); },
       "three1.250000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.fn);
    EXPECT_EQ(c.fn(h), c.want);
    InlineFn<std::string(Base&)> copy = c.fn;
    EXPECT_EQ(copy(h), c.want);
    copy = nullptr;
    EXPECT_FALSE(copy);
  }
  EXPECT_FALSE(InlineFn<void()>());
  EXPECT_FALSE(InlineFn<void()>(nullptr));
}

TEST(FnRef, CallsTheCallableItRefersTo) {
  int calls = 0;
  std::string seen;
  auto count = [&](const std::string& s, int n) {
    ++calls;
    seen += s;
    return calls * n;
  };
  const auto use = [](FnRef<int(const std::string&, int)> fn) { return fn("a", 3) + fn("b", 5); };
  EXPECT_EQ(use(count), 1 * 3 + 2 * 5);  // state of the referenced lambda, not of a copy
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(seen, "ab");
  int slot = 0;
  // A null pointer argument must arrive as null: slot becomes 2, where 0 would mean no call and 1
  // a changed pointer.
  const auto write = [](FnRef<void(int*)> fn) { fn(nullptr); };
  write([&](int* p) { slot = p ? 1 : 2; });
  EXPECT_EQ(slot, 2);
}

}  // namespace
}  // namespace inline_fn_test
}  // namespace stomp
