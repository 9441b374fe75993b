#pragma once

#include <cassert>
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/Object.h"

namespace Engine {

template <class Signature>
class Callback;

// A function bound to the object it calls back, its receiver: it runs only while the receiver
// exists, so whatever keeps it for later can never call into a destroyed object. Everything in the
// engine that calls back later stores one of these. A missing receiver is a mistake of the caller;
// where assertions are off, such a callback never runs.
template <class... Args>
class Callback<void(Args...)> {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}  // NOLINT: an empty callback reads naturally
  template <class F>
  Callback(const Object* receiver, F&& function) : _receiver(receiver), _function(std::forward<F>(function)) {
    assert(receiver && "A callback needs its receiver: the object whose destruction drops it (`this`?)");
  }

  // It has a function and its receiver exists.
  bool live() const { return _function && _receiver; }
  explicit operator bool() const { return live(); }
  // True when it was given a function and its receiver has gone since (or never was).
  bool dropped() const { return _function && !_receiver; }

  // Runs it, unless its receiver is gone.
  void operator()(Args... args) const {
    if (live()) _function(std::forward<Args>(args)...);
  }
  // Forgets the function and whatever it holds.
  void Reset() {
    _function = nullptr;
    _receiver = nullptr;
  }

 private:
  Ref<const Object> _receiver;
  std::function<void(Args...)> _function;
};

}  // namespace Engine
