#include "engine/BackgroundWork.h"

#include <cstdio>

#if defined(__linux__)
#include <sched.h>
#endif

namespace Engine {

unsigned FreeCores() {
#if defined(__linux__)
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  const int mine = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 0;
  const unsigned cores = mine > 0 ? static_cast<unsigned>(mine) : std::max(std::thread::hardware_concurrency(), 1u);
  // The fourth field of /proc/loadavg is "running/total": the threads running or ready to run
  // now, the one asking among them.
  unsigned running = 0;
  if (std::FILE* file = std::fopen("/proc/loadavg", "re")) {
    if (std::fscanf(file, "%*s %*s %*s %u/", &running) != 1) running = 0;
    std::fclose(file);
  }
  const unsigned others = running > 1 ? running - 1 : 0;
  return others < cores ? cores - others : 1;
#else
  return std::max(std::thread::hardware_concurrency(), 1u);
#endif
}

WorkerPool::WorkerPool(unsigned threads) {
  if constexpr (!HAS_THREADS) return;
  for (unsigned i = 0; i < std::max(threads, 1u); ++i) _threads.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(_lock);
    _stopping = true;
    _jobs.clear();
  }
  _wake.notify_all();
  for (std::thread& thread : _threads) thread.join();
}

void WorkerPool::Post(std::function<void()> job) {
  if (_threads.empty()) {
    job();
    return;
  }
  {
    const std::lock_guard lock(_lock);
    _jobs.push_back(std::move(job));
  }
  _wake.notify_one();
}

void WorkerPool::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(_lock);
      _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
      if (_stopping) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
    }
    job();
  }
}

WorkerPool& WorkerPool::Shared() {
  // A few: the jobs are short file reads and decodes, and the game's own thread needs a core.
  static WorkerPool pool(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
  return pool;
}

}  // namespace Engine
