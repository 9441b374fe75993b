#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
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

// The cores this process may run on (its affinity) that the rest of the machine is not running
// anything on now, at least 1: how many threads are worth starting for a burst of work. On a busy
// machine more threads than that only take turns with the thread that made them.
unsigned FreeCores();

// A few threads, made with the pool (the shared one at its first use), that run jobs in the order
// they were given.
class WorkerPool {
 public:
  explicit WorkerPool(unsigned threads);
  // Jobs not begun are dropped; those running are let finish.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Post(std::function<void()> job);

  // The process's pool, of two to four threads.
  static WorkerPool& Shared();

 private:
  void Run();

  std::mutex _lock;
  std::condition_variable _wake;
  std::deque<std::function<void()>> _jobs;
  bool _stopping = false;
  std::vector<std::thread> _threads;
};

// Runs work that would hold up a frame (file reads, decoding) away from the game on the shared pool,
// and hands back a future the game polls without waiting. Unlike std::async's, the future can be
// dropped at any time without waiting for the work: a routine killed while the work runs does not
// stall its frame. Whoever drops it keeps alive what the work uses, or waits for it first. Where the
// platform has no threads (the browser build is made without them) the work runs at once on the
// calling thread, and the future is ready when this returns; callers never rely on the work running
// later.
template <class Work>
auto RunInBackground(Work&& work) -> std::future<std::invoke_result_t<std::decay_t<Work>>> {
  using Result = std::invoke_result_t<std::decay_t<Work>>;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  std::promise<Result> promise;
  if constexpr (std::is_void_v<Result>) {
    work();
    promise.set_value();
  } else {
    promise.set_value(work());
  }
  return promise.get_future();
#else
  // Shared, as the pool's queue holds copyable jobs only.
  auto task = std::make_shared<std::packaged_task<Result()>>(std::forward<Work>(work));
  std::future<Result> result = task->get_future();
  WorkerPool::Shared().Post([task] { (*task)(); });
  return result;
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
  const unsigned cores = HAS_THREADS ? FreeCores() : 1;
  const unsigned threads = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, std::max(maxThreads, 1u));
  std::vector<std::thread> helpers;
  if constexpr (HAS_THREADS)
    for (unsigned i = 1; i < threads && i < count; ++i) helpers.emplace_back(run);
  run();
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace Engine
