#pragma once

#include <functional>
#include <memory>

#include "engine/Math.h"
#include "engine/tween/Ease.h"

namespace Engine {

class Graphic;
class Object;
class Scene;
class Transform;

namespace detail {
struct TweenCore;
}

// A running animation of a value over game time. It starts at once, takes its starting value when
// its delay has passed, and dies without completing, its callbacks unrun, when its target (its
// owner) is destroyed. A callback is given with its receiver, the object it calls, and is dropped
// unrun if that goes first. The handle may be dropped: the owner's scene keeps the tween until it ends.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& OnComplete(const Object* receiver, std::function<void()> callback);
  // Stops it where it is; with `complete`, it jumps to its end and runs its completion first.
  void Kill(bool complete = false);
  bool IsActive() const;
  // Delay and duration together.
  float totalTime() const;

 private:
  friend class Sequence;
  std::shared_ptr<detail::TweenCore> _core;
};

// Tweens and callbacks one after another on one timeline. A tween appended to a sequence is driven
// by it alone. It dies with its owner, unrun, callbacks and all; a callback whose receiver is gone
// is skipped.
class Sequence {
 public:
  explicit Sequence(Object* owner);
  // Waits this long before its first step.
  Sequence& SetDelay(float seconds);
  Sequence& Append(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(const Object* receiver, std::function<void()> callback);
  Sequence& OnComplete(const Object* receiver, std::function<void()> callback);
  void Kill(bool complete = false);
  bool IsActive() const;

 private:
  std::shared_ptr<detail::TweenCore> _core;
};

namespace Tweens {
// The player's reduced motion, for the run: moves, turns and punches of transforms jump to their
// end and keep their durations; fades and counters run as ever.
bool& reducedMotion();
Tween DOMove(Transform* target, Vector3 to, float duration);
Tween DOLocalMove(Transform* target, Vector3 to, float duration);
Tween DOLocalMoveX(Transform* target, float to, float duration);
Tween DOLocalMoveY(Transform* target, float to, float duration);
// Rotation about z to an angle in degrees, without wrapping: 720 more than now turns twice.
Tween DORotateZ(Transform* target, float toDegrees, float duration);
// Swings the scale by `punch` and back, `vibrato` times, ending on the scale it started from. An
// elasticity of 1 swings as far below as above; 0 never goes below.
Tween DOPunchScale(Transform* target, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOFade(Graphic* target, float alpha, float duration);
// Counts from one integer to another, calling onStep with the current value every frame; it dies
// with `owner`, the receiver of onStep.
Tween DOInt(Object* owner, int from, int to, float duration, std::function<void(int)> onStep);
Tween DOFloat(Object* owner, float from, float to, float duration, std::function<void(float)> onStep);
// Tweens of the running scene that are still running, sequences counted once.
int ActiveCount();
}  // namespace Tweens

}  // namespace Engine
