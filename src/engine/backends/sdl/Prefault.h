#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace Engine {

// Fresh memory made resident before it is first written, so that the write does not stop at every
// page. Helper threads start on it at once, and the thread that needs it takes the rest when it
// comes: each takes the next chunk until none is left. Contents do not change. Where the system
// cannot do this (not Linux, or a kernel older than 5.14), nothing happens and the first write
// pays as before.
class Prefault {
 public:
  Prefault() = default;
  ~Prefault() { Finish(); }
  Prefault(const Prefault&) = delete;
  Prefault& operator=(const Prefault&) = delete;

  // Starts on `size` bytes at `memory`, after waiting for what an earlier call started.
  void Start(void* memory, std::size_t size);
  // Returns once all of it is resident; at once when nothing was started.
  void Finish();

 private:
  void TakeChunks();

  std::uintptr_t _first = 0;  // page-aligned
  std::size_t _length = 0;
  std::size_t _chunks = 0;
  std::atomic<std::size_t> _next{0};
  std::atomic<bool> _failed{false};
  std::vector<std::thread> _helpers;
};

}  // namespace Engine
