#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <future>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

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

// Calls work(i) for every i below `count`, on up to `maxThreads` threads, the calling one among them,
// and returns when all are done. One core is left to the rest of the program, which goes on
// meanwhile (the desktop makes its window). Without threads it all runs on the calling one.
template <class Work>
void ForEachInParallel(std::size_t count, unsigned maxThreads, Work&& work) {
  std::atomic<std::size_t> next{0};
  const auto run = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  const unsigned cores = std::thread::hardware_concurrency();
  const unsigned threads = HAS_THREADS ? std::clamp(cores > 1 ? cores - 1 : 1u, 1u, std::max(maxThreads, 1u)) : 1;
  std::vector<std::thread> helpers;
  if constexpr (HAS_THREADS)
    for (unsigned i = 1; i < threads && i < count; ++i) helpers.emplace_back(run);
  run();
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace Engine
