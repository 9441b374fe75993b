#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Callback.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"

namespace Engine {

namespace detail {

// What the scene runs in its tween phase.
struct TweenCore {
  Ref<const Object> owner;
  double startTime = 0;
  float delay = 0;
  float duration = 0;
  Ease ease = Ease::OutQuad;
  std::function<void()> capture;     // takes the starting value, once the delay has passed
  std::function<void(float)> apply;  // applies an eased fraction
  Callback<void()> onComplete;
  bool captured = false;
  bool finished = false;
  bool inSequence = false;

  struct Step {
    float at = 0;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    Callback<void()> callback;
    bool done = false;
  };
  std::vector<Step> steps;  // a sequence's timeline
  float length = 0;

  // Also true of a tween made without an owner, which never runs.
  bool OwnerGone() const { return !owner; }
  // Drops the callbacks, and whatever they hold, of a tween that will not run again.
  void Release();
  float total() const { return delay + duration; }
  // Brings the tween to `elapsed` seconds after its start; true once it has ended.
  bool Advance(double elapsed);
  void Finish();
};

}  // namespace detail

}  // namespace Engine
