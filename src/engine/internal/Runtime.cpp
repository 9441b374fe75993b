#include "engine/internal/Runtime.h"

#include <cstdio>
#include <cstdlib>

namespace Engine::internal {

namespace {

Runtime* running = nullptr;

}  // namespace

Runtime::Runtime() {
  if (running) {
    std::fputs("Two Applications at once: destroy the first before creating another\n", stderr);
    std::abort();
  }
  running = this;
}

Runtime::~Runtime() {
  // A service made later, the first time it was used, may use those made before it: the last made
  // goes first.
  while (!_services.empty()) _services.pop_back();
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

}  // namespace Engine::internal
