#pragma once
// The C boundary: no exception may unwind into a host, which would abort it. Every ABI entry point that runs plug-in
// code runs it inside AbiGuard, which turns any exception into the entry point's own answer for a failure.
// [thread-safe]

#include <type_traits>
#include <utility>

namespace fw {

// body's result, or `failure` when it throws.
template <typename F>
std::invoke_result_t<F&> AbiGuard(std::type_identity_t<std::invoke_result_t<F&>> failure, F&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

// For entry points without a result: an exception is dropped.
template <typename F>
void AbiGuard(F&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace fw
