#pragma once

#include <array>
#include <cstring>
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
  Listener(R* receiver, void (R::*method)(Args...))
      : _receiver(receiver), _invoke(&Call<R>), _tracked(Track(receiver)) {
    static_assert(sizeof(method) <= sizeof(_method), "member function pointer larger than expected");
    std::memcpy(_method.data(), &method, sizeof(method));
  }

  // A free function, with no receiver.
  explicit Listener(void (*function)(Args...)) : _invoke(&CallFree) {
    std::memcpy(_method.data(), &function, sizeof(function));
  }

  void operator()(Args... args) const { _invoke(*this, args...); }
  bool receiverDestroyed() const { return _tracked.expired(); }
  bool operator==(const Listener& other) const {
    return _receiver == other._receiver && _invoke == other._invoke && _method == other._method;
  }

 private:
  template <class R>
  static const Engine::Object* Track(const R* receiver) {
    if constexpr (std::is_base_of_v<Engine::Object, R>) {
      return receiver;
    } else if constexpr (std::is_polymorphic_v<R>) {
      return dynamic_cast<const Engine::Object*>(receiver);
    } else {
      return nullptr;
    }
  }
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
  // Follows the receiver when it is a scene object (or an interface of one).
  Engine::Ref<const Engine::Object> _tracked;
};

}  // namespace ZV::Events
