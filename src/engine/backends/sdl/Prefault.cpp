#include "engine/backends/sdl/Prefault.h"

#include <unistd.h>

#include <algorithm>

#include "engine/BackgroundWork.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Engine {

namespace {

// Small enough that the threads share the work evenly, large enough that a call is worth it.
constexpr std::size_t CHUNK = 128 * 1024;
// Faulting in scales up to about three threads (2 MB: 2.0 ms on one, 1.0 ms on three).
constexpr unsigned MAX_HELPERS = 2;

}  // namespace

void Prefault::Start(void* memory, std::size_t size) {
  Finish();
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  if (!memory || size == 0) return;
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(memory);
  _first = start & ~(page - 1);
  _length = start + size - _first;
  _chunks = (_length + CHUNK - 1) / CHUNK;
  _next = 0;
  _failed = false;
  // One core stays with the thread that will need the memory.
  const unsigned cores = FreeCores();
  const unsigned helpers = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, MAX_HELPERS);
  for (unsigned i = 0; i < helpers; ++i) _helpers.emplace_back([this] { TakeChunks(); });
#else
  (void)memory;
  (void)size;
#endif
}

void Prefault::Finish() {
  TakeChunks();
  for (std::thread& helper : _helpers) helper.join();
  _helpers.clear();
}

void Prefault::TakeChunks() {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  for (std::size_t chunk = _next++; chunk < _chunks && !_failed; chunk = _next++) {
    const std::size_t offset = chunk * CHUNK;
    // Faults the pages in as if written, without writing them. A kernel without it says EINVAL.
    if (madvise(reinterpret_cast<void*>(_first + offset), std::min(CHUNK, _length - offset), MADV_POPULATE_WRITE) != 0)
      _failed = true;
  }
#endif
}

}  // namespace Engine
