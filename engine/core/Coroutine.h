#pragma once
// C++20 coroutines on both of our toolchains, under one set of names in eng::co.
//
// g++ 12 with libstdc++ has <coroutine> (enabled by -std=c++20, no extra flag). The web
// toolchain (emscripten's clang 14 with libc++ 14) has the same machinery only in
// <experimental/coroutine>, namespace std::experimental, where its clang also looks for
// coroutine_traits. Engine code includes this header and writes eng::co::coroutine_handle,
// never either standard header itself. Promise types work unchanged on both.
//
// clang 14 warns at every coroutine that std::experimental support goes away in LLVM 15;
// the web build turns that warning off (cmake/Web.cmake), since LLVM 14 is what we have.
//
// Do not return a coroutine_handle from await_suspend (symmetric transfer) in code that
// also builds for the web: clang 14 lowers it to a WebAssembly tail call, a feature we do
// not enable because older phone browsers reject such modules. It then fails to compile at
// -O0, -Os and -Oz ("WebAssembly 'tail-call' feature not enabled"), and at -O1..-O3 it
// becomes an ordinary call that grows the stack. Return void or bool instead and let the
// scheduler's loop do the resuming. noop_coroutine() is fine as a handle that does nothing
// when resumed (an empty slot), just not as an await_suspend result.

#if defined(__cpp_impl_coroutine) && __has_include(<coroutine>)
#include <coroutine>
#define ZX_CO_NAMESPACE std
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
#define ZX_CO_NAMESPACE std::experimental
#else
#error "This toolchain offers no C++20 coroutines (need -std=c++20)"
#endif

namespace eng::co {

using ZX_CO_NAMESPACE::coroutine_handle;
using ZX_CO_NAMESPACE::noop_coroutine;
using ZX_CO_NAMESPACE::noop_coroutine_handle;
using ZX_CO_NAMESPACE::suspend_always;
using ZX_CO_NAMESPACE::suspend_never;

}  // namespace eng::co

#undef ZX_CO_NAMESPACE
