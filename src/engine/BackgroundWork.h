#pragma once

#include <future>
#include <type_traits>
#include <utility>

namespace Engine {

// False in the browser build, which is made without threads: what would run on a thread of its
// own runs on the calling one.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HAS_THREADS = false;
#else
inline constexpr bool HAS_THREADS = true;
#endif

// Runs work that would hold up a frame (file reads, decoding) away from the game, and hands back a
// future the game polls without waiting. Where the platform has no threads (the browser build is
// made without them) the work runs at once on the calling thread, and the future is ready when
// this returns; callers never rely on the work running later.
template <class Work>
auto RunInBackground(Work&& work) -> std::future<std::invoke_result_t<std::decay_t<Work>>> {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  using Result = std::invoke_result_t<std::decay_t<Work>>;
  std::promise<Result> promise;
  if constexpr (std::is_void_v<Result>) {
    work();
    promise.set_value();
  } else {
    promise.set_value(work());
  }
  return promise.get_future();
#else
  return std::async(std::launch::async, std::forward<Work>(work));
#endif
}

}  // namespace Engine
