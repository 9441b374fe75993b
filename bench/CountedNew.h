#pragma once

// Counts the allocations of the game's own thread, so that a count can be compared with zero; the
// string tables load on a worker thread meanwhile. It replaces the global operator new, so only
// one file of a benchmark program includes it.
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};
thread_local bool onGameThread = false;

}  // namespace

// GCC cannot see that these replacements pair malloc with free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (onGameThread) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
// The library's nothrow forms (std::stable_partition's buffer) are freed by the deletes below too.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (onGameThread) allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
#pragma GCC diagnostic pop
