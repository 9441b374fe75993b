/*
 * Animates values over game time by advancing tween cores that the scene holds. The Tweens
 * functions build a core from two closures, one that captures the start value and one that applies
 * an eased fraction, and register it with the owner's scene. Scene::RunTweens then passes the time
 * since creation to TweenCore::Advance, which handles delay, capture, easing and completion. A
 * sequence is a core with timed steps; it takes appended tweens out of the scene's list and
 * advances them itself. Tween and Sequence are handles sharing the core, so dropping one does not
 * stop the animation.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/RunState.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/internal/SceneAccess.h"
#include "engine/internal/TweenCore.h"
#include "engine/ui/Graphic.h"

namespace Engine {

namespace {

// Rounding slack of the game clock, as for routines: a whole number of frames reaches the end.
constexpr double EPSILON = 1e-9;

// The scene a tween of this owner belongs to: the owner's own, else the running one.
Scene& SceneOf(Object* owner) {
  if (const auto* component = dynamic_cast<const Component*>(owner)) return component->scene();
  if (const auto* object = dynamic_cast<const GameObject*>(owner)) return object->scene();
  return *Scene::current();
}

std::shared_ptr<detail::TweenCore> NewCore(Object* owner, float duration) {
  assert(owner && "A tween needs its target or owner: the object whose destruction ends it");
  auto core = std::make_shared<detail::TweenCore>();
  core->owner = owner;
  core->startTime = Time::timeAsDouble();
  // A negative duration becomes 0, which ends the tween on its first advance past the delay.
  core->duration = std::max(duration, 0.0f);
  internal::SceneAccess::RegisterTween(SceneOf(owner), core);
  return core;
}

// Unclamped, so an eased fraction above 1 overshoots: from 0 to 10 at 1.1 gives 11.
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
  return {Mathf::LerpUnclamped(a.x, b.x, t), Mathf::LerpUnclamped(a.y, b.y, t), Mathf::LerpUnclamped(a.z, b.z, t)};
}

// A tween of a transform between the value it has when it starts and a fixed end.
template <class Get, class Set>
Tween TransformTween(Transform* target, float duration, Get get, Set set) {
  auto core = NewCore(target, duration);
  // Shared by both closures: capture fills it and apply reads it, so capture has to run first, as
  // Advance ensures.
  auto from = std::make_shared<decltype(get(target))>();
  core->capture = [target, from, get] { *from = get(target); };
  // With reduced motion the transform takes its end at once and the tween runs out its time, so
  // what waits on it waits as long as ever.
  core->apply = [target, from, set](float eased) { set(target, *from, Tweens::reducedMotion() ? 1.0f : eased); };
  return Tween(core);
}

}  // namespace

namespace detail {

// Ends the tween without running its completion callback and drops the closures with whatever they
// hold, down through the tweens of a sequence.
void TweenCore::Release() {
  finished = true;
  capture = nullptr;
  apply = nullptr;
  onComplete.Reset();
  for (Step& step : steps) {
    if (step.tween) step.tween->Release();
    step.callback.Reset();
  }
  steps.clear();
}

void TweenCore::Finish() {
  finished = true;
  // Moved out first: the callback may start tweens or kill this one.
  const Callback<void()> callback = std::move(onComplete);
  onComplete = nullptr;
  callback();
}

// Returns true once the core is finished, however that came about, so a sequence moves past a
// tween that was killed or lost its owner.
bool TweenCore::Advance(double elapsed) {
  if (finished) return true;
  // Checked before any closure runs, because the closures hold plain pointers to the target.
  if (OwnerGone()) {
    Release();
    return true;
  }
  if (elapsed + EPSILON < delay) return false;
  const double local = elapsed - delay;
  // A sequence with neither steps nor length falls through to the plain path, where its duration
  // of 0 finishes it at once.
  if (!steps.empty() || length > 0) {
    // Steps run in order, and an unfinished one holds back those after it. A late frame can run
    // several in one call. With tweens at 0 and 0.75, a local time of 0.8 finishes the first, if
    // it is due, and hands 0.05 to the second.
    for (Step& step : steps) {
      if (step.done) continue;
      if (local + EPSILON < step.at) return false;
      if (step.tween) {
        if (!step.tween->Advance(local - step.at)) return false;
      } else {
        step.callback();
      }
      step.done = true;
      if (finished) return true;  // a callback killed the sequence
    }
    if (local + EPSILON < length) return false;
    Finish();
    return true;
  }
  // Capturing waits until the delay has passed, so the tween starts from the value the target has
  // then, including what earlier steps of a sequence left there.
  if (!captured) {
    captured = true;
    if (capture) capture();
  }
  // The last step gets exactly 1, whatever the frame time, and a zero duration never reaches the
  // division.
  const bool end = local + EPSILON >= duration;
  const float t = end || duration <= 0 ? 1.0f : static_cast<float>(local / duration);
  if (apply) apply(Evaluate(ease, t));
  if (!end) return false;
  Finish();
  return true;
}

}  // namespace detail

Tween& Tween::SetEase(Ease ease) {
  if (_core) _core->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (_core) _core->delay = std::max(seconds, 0.0f);
  return *this;
}

Tween& Tween::OnComplete(const Object* receiver, std::function<void()> callback) {
  if (_core) _core->onComplete = {receiver, std::move(callback)};
  return *this;
}

void Tween::Kill(bool complete) {
  if (!_core || _core->finished) return;
  if (complete && !_core->OwnerGone()) {
    // A time beyond any real delay or duration, so the end value is applied, remaining steps run
    // in order and the completion callback fires.
    _core->Advance(1e30);
    return;
  }
  // Sets just the flag: the kill may come from a callback that Advance is still running, so
  // closures and steps must stay in place.
  _core->finished = true;
}

bool Tween::IsActive() const { return _core && !_core->finished && !_core->OwnerGone(); }
float Tween::totalTime() const { return _core ? _core->total() : 0; }

Sequence::Sequence(Object* owner) : _core(NewCore(owner, 0)) {}

Sequence& Sequence::SetDelay(float seconds) {
  _core->delay = std::max(seconds, 0.0f);
  return *this;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (!tween._core || tween._core == _core) return *this;
  // From here the scene skips this core and removes it from its list; the step keeps it alive, and
  // its time counts from the step's start instead of its creation.
  tween._core->inSequence = true;
  _core->steps.push_back({_core->length, tween._core, nullptr});
  // The total is read now, so a delay set on the tween after appending does not move later steps.
  _core->length += tween._core->total();
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  _core->length += std::max(seconds, 0.0f);
  return *this;
}

Sequence& Sequence::AppendCallback(const Object* receiver, std::function<void()> callback) {
  // Takes no time: a step appended next gets the same offset and runs after it by list order.
  _core->steps.push_back({_core->length, nullptr, {receiver, std::move(callback)}});
  return *this;
}

Sequence& Sequence::OnComplete(const Object* receiver, std::function<void()> callback) {
  _core->onComplete = {receiver, std::move(callback)};
  return *this;
}

void Sequence::Kill(bool complete) {
  if (_core->finished) return;
  if (complete && !_core->OwnerGone()) {
    _core->Advance(1e30);
    return;
  }
  _core->finished = true;
}

bool Sequence::IsActive() const { return !_core->finished && !_core->OwnerGone(); }

namespace Tweens {

namespace {

struct Motion : RunState {
  bool reduced = false;
};

}  // namespace

// Transform tweens read this on each apply, so a change reaches those already running.
bool& reducedMotion() { return PerRun<Motion>().reduced; }

Tween DOMove(Transform* target, Vector3 to, float duration) {
  return TransformTween(
      target, duration, [](Transform* t) { return t->position(); },
      [to](Transform* t, Vector3 from, float e) { t->position(Lerp(from, to, e)); });
}

Tween DOLocalMove(Transform* target, Vector3 to, float duration) {
  return TransformTween(
      target, duration, [](Transform* t) { return t->localPosition(); },
      [to](Transform* t, Vector3 from, float e) { t->localPosition(Lerp(from, to, e)); });
}

namespace {

Tween LocalMoveAxis(Transform* target, float to, float duration, float Vector3::*axis) {
  return TransformTween(
      target, duration, [axis](Transform* t) { return t->localPosition().*axis; },
      [to, axis](Transform* t, float from, float e) {
        // Reads the position afresh and replaces one component, so an X and a Y tween can run on
        // the same transform together.
        Vector3 at = t->localPosition();
        at.*axis = Mathf::LerpUnclamped(from, to, e);
        t->localPosition(at);
      });
}

}  // namespace

Tween DOLocalMoveX(Transform* target, float to, float duration) {
  return LocalMoveAxis(target, to, duration, &Vector3::x);
}
Tween DOLocalMoveY(Transform* target, float to, float duration) {
  return LocalMoveAxis(target, to, duration, &Vector3::y);
}

// Interpolates the plain number without seeking the shorter way round: from 350 to 10 turns back
// through 180.
Tween DORotateZ(Transform* target, float toDegrees, float duration) {
  return TransformTween(
      target, duration, [](Transform* t) { return t->localRotationZ(); },
      [toDegrees](Transform* t, float from, float e) { t->localRotationZ(Mathf::LerpUnclamped(from, toDegrees, e)); });
}

Tween DOPunchScale(Transform* target, Vector3 punch, float duration, int vibrato, float elasticity) {
  Tween tween = TransformTween(
      target, duration, [](Transform* t) { return t->localScale(); },
      [punch, vibrato, elasticity](Transform* t, Vector3 from, float e) {
        // The sine makes vibrato half-swings, and elasticity scales the negative ones. With
        // vibrato 2 and elasticity 0.5, e = 0.25 adds 0.75 of the punch and e = 0.75 takes away
        // 0.125 of it. Reduced motion passes 1, which leaves the starting scale.
        float swing = std::sin(e * static_cast<float>(std::max(vibrato, 1)) * Mathf::PI);
        if (swing < 0) swing *= std::clamp(elasticity, 0.0f, 1.0f);
        // The swing fades out, so the punch ends on the starting scale.
        t->localScale(e >= 1 ? from : from + punch * ((1 - e) * swing));
      });
  // The swing is its own curve; easing the time as well would bunch the swings at one end.
  tween.SetEase(Ease::Linear);
  return tween;
}

// Built without TransformTween, so reduced motion does not shorten a fade.
Tween DOFade(Graphic* target, float alpha, float duration) {
  auto core = NewCore(target, duration);
  auto from = std::make_shared<float>(0);
  core->capture = [target, from] { *from = target->color.a; };
  core->apply = [target, from, alpha](float e) { target->color.a = Mathf::LerpUnclamped(*from, alpha, e); };
  return Tween(core);
}

Tween DOInt(Object* owner, int from, int to, float duration, std::function<void(int)> onStep) {
  auto core = NewCore(owner, duration);
  core->apply = [from, to, step = std::move(onStep)](float e) {
    // Rounds to nearest, halves away from zero: 0 to 5 at 0.5 gives 3. The callback runs on each
    // advance, even when the number has not changed.
    step(static_cast<int>(std::lround(Mathf::LerpUnclamped(static_cast<float>(from), static_cast<float>(to), e))));
  };
  return Tween(core);
}

Tween DOFloat(Object* owner, float from, float to, float duration, std::function<void(float)> onStep) {
  auto core = NewCore(owner, duration);
  core->apply = [from, to, step = std::move(onStep)](float e) { step(Mathf::LerpUnclamped(from, to, e)); };
  return Tween(core);
}

int ActiveCount() { return Scene::current()->tweenCount(); }

}  // namespace Tweens

void Scene::RegisterTween(std::shared_ptr<detail::TweenCore> core) { _tweens.push_back(std::move(core)); }

void Scene::RunTweens() {
  const double now = Time::timeAsDouble();
  // Completions may start new tweens; those are appended and run from the next frame.
  const std::size_t count = _tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The copy keeps the core alive and the reference valid while a callback grows the list and
    // moves its storage.
    const std::shared_ptr<detail::TweenCore> core = _tweens[i];
    if (!core->finished && !core->inSequence) core->Advance(now - core->startTime);
  }
  // Removal waits until the loop is over, so indices stay valid during callbacks.
  std::erase_if(_tweens, [](const std::shared_ptr<detail::TweenCore>& core) {
    if (core->OwnerGone()) core->Release();
    return core->finished || core->inSequence;
  });
}

// Checks the owner too, since a tween whose owner is gone stays listed until the next RunTweens.
int Scene::tweenCount() const {
  return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(), [](const auto& core) {
    return !core->finished && !core->inSequence && !core->OwnerGone();
  }));
}

}  // namespace Engine
