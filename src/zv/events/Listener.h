#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <type_traits>

#include "engine/Object.h"

namespace ZV::Events {

// A callback bound to a receiver and one of its member functions. Two listeners are equal when they
// have the same receiver and the same member function, so one made afresh removes an earlier one.
// A receiver that is a scene object is known to be destroyed when it is.
template <class... Args>
class Listener {
 public:
  template <class R>
  Listener(R* receiver, void (R::*method)(Args...)) : _receiver(receiver), _invoke(&Call<R>) {
    static_assert(sizeof(method) <= sizeof(_method), "member function pointer larger than expected");
    std::memcpy(_method.data(), &method, sizeof(method));
    if constexpr (std::is_base_of_v<Engine::Object, R>) _alive = receiver->aliveFlag();
  }

  // A free function, with no receiver.
  explicit Listener(void (*function)(Args...)) : _invoke(&CallFree) {
    std::memcpy(_method.data(), &function, sizeof(function));
  }

  void operator()(Args... args) const { _invoke(*this, args...); }
  bool receiverDestroyed() const { return _alive && !*_alive; }
  bool operator==(const Listener& other) const {
    return _receiver == other._receiver && _invoke == other._invoke && _method == other._method;
  }

 private:
  template <class R>
  static void Call(const Listener& self, Args... args) {
    void (R::*method)(Args...);
    std::memcpy(&method, self._method.data(), sizeof(method));
    (static_cast<R*>(self._receiver)->*method)(args...);
  }
  static void CallFree(const Listener& self, Args... args) {
    void (*function)(Args...);
    std::memcpy(&function, self._method.data(), sizeof(function));
    function(args...);
  }

  void* _receiver = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> _method{};
  void (*_invoke)(const Listener&, Args...);
  std::shared_ptr<const bool> _alive;
};

}  // namespace ZV::Events
