#pragma once

#include <memory>
#include <type_traits>

namespace Engine {

// State of one run that a layer above the engine keeps (its managers' slots, its registries), held
// by the running Application without the engine knowing its type. Destroyed with the Application,
// after its scene, the latest made first.
class RunState {
 public:
  virtual ~RunState() = default;
};

namespace internal {
RunState& RunStateSlot(const void* key, std::unique_ptr<RunState> (*make)());
template <class S>
inline constexpr char runStateKey = 0;
}  // namespace internal

// The running Application's S, made at its first use in the run. Aborts when no Application runs.
template <class S>
S& PerRun() {
  static_assert(std::is_base_of_v<RunState, S>, "a per-run state derives from Engine::RunState");
  return static_cast<S&>(internal::RunStateSlot(&internal::runStateKey<S>,
                                                []() -> std::unique_ptr<RunState> { return std::make_unique<S>(); }));
}

}  // namespace Engine
