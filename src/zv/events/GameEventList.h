#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zv/events/Listener.h"

namespace ZV::Events {

// An ordered list of listeners of one payload kind. The list is replaced, never changed in place,
// so a trigger walks the list as it stood when the trigger began, without copying it.
template <class... Args>
class GameEventList {
 public:
  void AddListener(const Listener<Args...>& listener) {
    auto next = std::make_shared<std::vector<Listener<Args...>>>(*_listeners);
    next->push_back(listener);
    _listeners = std::move(next);
  }

  void RemoveListener(const Listener<Args...>& listener) {
    auto next = std::make_shared<std::vector<Listener<Args...>>>(*_listeners);
    std::erase(*next, listener);
    _listeners = std::move(next);
  }

  void Invoke(Args... args) const {
    const std::shared_ptr<const std::vector<Listener<Args...>>> snapshot = _listeners;
    for (const Listener<Args...>& listener : *snapshot)
      if (!listener.receiverDestroyed()) listener(args...);
  }

  std::size_t size() const { return _listeners->size(); }

 private:
  std::shared_ptr<const std::vector<Listener<Args...>>> _listeners =
      std::make_shared<const std::vector<Listener<Args...>>>();
};

using GameEventNull = GameEventList<>;
using GameEventInt = GameEventList<int>;
using GameEventString = GameEventList<const std::string&>;

}  // namespace ZV::Events
