// The coroutine support types under one name, stomp::co, whichever form the standard library
// has: <coroutine> where it exists, else the pre-standard <experimental/coroutine> of older
// libc++ (which the compiler's coroutine lowering looks up in std::experimental).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace stomp::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace stomp::co
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace stomp::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace stomp::co
#else
#error "no coroutine support in this standard library"
#endif
