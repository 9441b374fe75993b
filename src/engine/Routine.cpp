#include "engine/Routine.h"

#include <array>
#include <new>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace Engine {

namespace {

// Free lists of coroutine frames by size class (multiples of 64 bytes up to 4 KiB). The game has
// one thread, so the pool needs no lock. The frames go back to the heap when the program ends.
constexpr std::size_t CLASS_BYTES = 64;
constexpr std::size_t CLASS_COUNT = 64;

struct FramePool {
  std::array<std::vector<void*>, CLASS_COUNT> lists;
  static inline bool alive = false;

  FramePool() { alive = true; }
  ~FramePool() {
    alive = false;
    for (auto& list : lists)
      for (void* frame : list) ::operator delete(frame);
  }
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}

std::size_t SizeClass(std::size_t size) { return (size + CLASS_BYTES - 1) / CLASS_BYTES; }

// Under AddressSanitizer every frame comes from the heap and goes back to it, so that a routine
// resumed after its frame was freed is caught instead of running on a recycled one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLED = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool POOLED = false;
#else
constexpr bool POOLED = true;
#endif
#else
constexpr bool POOLED = true;
#endif

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t sizeClass = SizeClass(size);
  if (!POOLED || sizeClass >= CLASS_COUNT) return ::operator new(size);
  auto& list = Pool().lists[sizeClass];
  if (list.empty()) return ::operator new(sizeClass* CLASS_BYTES);
  void* frame = list.back();
  list.pop_back();
  return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) {
  const std::size_t sizeClass = SizeClass(size);
  // A routine that outlives the pool (destroyed during exit) goes straight back to the heap.
  if (!POOLED || sizeClass >= CLASS_COUNT || !FramePool::alive) {
    ::operator delete(frame);
    return;
  }
  Pool().lists[sizeClass].push_back(frame);
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& error) {
    Log::Error("A routine stopped on an exception: {}", error.what());
  } catch (...) {
    Log::Error("A routine stopped on an unknown exception");
  }
}

void detail::SuspendFor(Routine::Handle handle, RoutineWait::Kind kind, double seconds) {
  RoutineWait& wait = handle.promise().wait;
  wait.kind = kind;
  wait.wakeTime = Time::timeAsDouble() + seconds;
  wait.frame = Time::frameCount();
  wait.until = nullptr;
}

}  // namespace Engine
