#pragma once

#include <functional>
#include <memory>
#include <vector>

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
// its delay has passed, and dies without completing when its target is destroyed. The handle may
// be dropped: the scene keeps the tween until it ends.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& OnComplete(std::function<void()> callback);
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
// by it alone.
class Sequence {
 public:
  Sequence();
  Sequence& Append(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& OnComplete(std::function<void()> callback);
  void Kill(bool complete = false);
  bool IsActive() const;

 private:
  std::shared_ptr<detail::TweenCore> _core;
};

namespace Tweens {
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
// with `owner`.
Tween DOInt(Object* owner, int from, int to, float duration, std::function<void(int)> onStep);
Tween DOFloat(Object* owner, float from, float to, float duration, std::function<void(float)> onStep);
// Tweens of the scene that are still running, sequences counted once.
int ActiveCount();
}  // namespace Tweens

namespace detail {

// What the scene runs in its tween phase.
struct TweenCore {
  std::shared_ptr<const bool> targetAlive;  // null: no target
  double startTime = 0;
  float delay = 0;
  float duration = 0;
  Ease ease = Ease::OutQuad;
  std::function<void()> capture;         // takes the starting value, once the delay has passed
  std::function<void(float)> apply;      // applies an eased fraction
  std::function<void()> onComplete;
  bool captured = false;
  bool finished = false;
  bool inSequence = false;

  struct Step {
    float at = 0;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
    bool done = false;
  };
  std::vector<Step> steps;  // a sequence's timeline
  float length = 0;

  bool TargetGone() const { return targetAlive && !*targetAlive; }
  float total() const { return delay + duration; }
  // Brings the tween to `elapsed` seconds after its start; true once it has ended.
  bool Advance(double elapsed);
  void Finish();
};

void Register(const std::shared_ptr<TweenCore>& core);
// The tween phase of a frame.
void RunTweens();
// Forgets every tween, for a new game.
void ClearTweens();

}  // namespace detail

}  // namespace Engine
