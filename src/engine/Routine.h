#pragma once

#include <coroutine>
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/Time.h"

namespace Engine {

class Component;

// What a suspended routine waits for before the scheduler resumes it.
struct RoutineWait {
  enum class Kind { None, Seconds, NextFrame, EndOfFrame, Until };
  Kind kind = Kind::None;
  double wakeTime = 0;  // game time, for Seconds; for Until, the time before which it cannot hold (0: none)
  long frame = 0;       // the frame it was suspended in, for NextFrame
  std::function<bool()> until;
};

// Return type of a timed routine: a member function written as `Routine Blink() { ...
// co_await WaitForSeconds{0.5f}; ... }` and started with StartCoroutine(Blink()).
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Frames come from a recycling pool: a routine started every level allocates nothing new.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (_handle) _handle.destroy();
  }

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(_handle, {}); }

 private:
  explicit Routine(Handle handle) : _handle(handle) {}
  Handle _handle;
};

// A handle to a started routine, for StopCoroutine.
struct Coroutine {
  long id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
void SuspendFor(Routine::Handle handle, RoutineWait::Kind kind, double seconds);
}  // namespace detail

// Resumes once this many seconds of game time have passed.
struct WaitForSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const { detail::SuspendFor(handle, RoutineWait::Kind::Seconds, seconds); }
  void await_resume() const noexcept {}
};

// Resumes in the next frame, after that frame's updates.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const { detail::SuspendFor(handle, RoutineWait::Kind::NextFrame, 0); }
  void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const { detail::SuspendFor(handle, RoutineWait::Kind::EndOfFrame, 0); }
  void await_resume() const noexcept {}
};

// Resumes in the first frame in which the condition holds (checked once a frame); asynchronous
// operations (a web request, a string lookup) are awaited through it. `notBefore`, when given, is
// the game seconds from now during which the condition cannot come true unless input arrives: a
// scene waiting for nothing else may skip those frames (Scene::IdleFor).
struct WaitUntil {
  std::function<bool()> condition;
  double notBefore = 0;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle handle) {
    handle.promise().wait = {RoutineWait::Kind::Until, notBefore > 0 ? Time::timeAsDouble() + notBefore : 0, 0,
                             std::move(condition)};
  }
  void await_resume() const noexcept {}
};

}  // namespace Engine
