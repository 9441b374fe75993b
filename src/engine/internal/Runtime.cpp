#include "engine/internal/Runtime.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Engine::internal {

namespace {

Runtime* running = nullptr;

}  // namespace

Runtime::Runtime(ApplicationConfig given) : config(std::move(given)) {
  if (running) {
    std::fputs("Two Applications at once: destroy the first before creating another\n", stderr);
    std::abort();
  }
  running = this;
}

Runtime::~Runtime() {
  // A service made later, the first time it was used, may use those made before it: the last made
  // goes first.
  for (;;) {
    std::unique_ptr<RunState> last;
    {
      std::lock_guard<std::recursive_mutex> lock(_servicesLock);
      if (_services.empty()) break;
      last = std::move(_services.back().second);
      _services.pop_back();
    }
    // Destroyed unlocked: a state that joins a worker must not wait on a worker that looks up another.
    last.reset();
  }
  running = nullptr;
}

Runtime& Runtime::Get() {
  if (!running) {
    std::fputs("No Application: create one before using Time/Screen/Input and the other engine services\n", stderr);
    std::abort();
  }
  return *running;
}

Runtime* Runtime::TryGet() { return running; }

RunState* Runtime::Find(const void* key) {
  std::lock_guard<std::recursive_mutex> lock(_servicesLock);
  for (auto& [slotKey, state] : _services)
    if (slotKey == key) return state.get();
  return nullptr;
}

RunState& Runtime::Slot(const void* key, std::unique_ptr<RunState> (*make)()) {
  std::lock_guard<std::recursive_mutex> lock(_servicesLock);
  if (RunState* found = Find(key)) return *found;
  // Made before it is listed: a state whose constructor reaches another one lists that one first,
  // so it is destroyed after this one.
  std::unique_ptr<RunState> made = make();
  _services.emplace_back(key, std::move(made));
  return *_services.back().second;
}

RunState& RunStateSlot(const void* key, std::unique_ptr<RunState> (*make)()) { return Runtime::Get().Slot(key, make); }

}  // namespace Engine::internal
