#include "engine/BackgroundWork.h"

namespace Engine {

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
