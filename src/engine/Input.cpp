#include "engine/Input.h"

#include <algorithm>

namespace Engine {

void Input::Push(int fingerId, TouchAction action, Vector2 screenPosition) {
  _queue.push_back({fingerId, action, screenPosition});
}

void Input::Reset() {
  _touchCount = 0;
  _queue.clear();
  _deferred.clear();
  _inputString.clear();
  _pendingText.clear();
}

void Input::BeginFrame() {
  _inputString.swap(_pendingText);
  _pendingText.clear();
  // Touches that ended last frame are gone; the others rest until an event moves them.
  int kept = 0;
  for (int i = 0; i < _touchCount; ++i) {
    Touch touch = _touches[static_cast<std::size_t>(i)];
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
    touch.phase = TouchPhase::Stationary;
    _touches[static_cast<std::size_t>(kept++)] = touch;
  }
  _touchCount = kept;

  std::array<bool, MAX_TOUCHES> changed{};
  _deferred.clear();
  for (const Event& event : _queue) {
    auto* const begin = _touches.begin();
    auto* const end = begin + _touchCount;
    auto* touch = std::find_if(begin, end, [&](const Touch& t) { return t.fingerId == event.fingerId; });
    const bool known = touch != end;
    const auto slot = static_cast<std::size_t>(touch - begin);
    // A finger already changed this frame, or an event behind a deferred one of the same finger,
    // waits for the next frame.
    const bool blocked = (known && changed[slot]) || std::any_of(_deferred.begin(), _deferred.end(), [&](const Event& e) {
                           return e.fingerId == event.fingerId;
                         });
    if (blocked) {
      _deferred.push_back(event);
      continue;
    }
    if (event.action == TouchAction::Down) {
      if (known || _touchCount == MAX_TOUCHES) continue;
      _touches[static_cast<std::size_t>(_touchCount)] = {event.fingerId, event.position, TouchPhase::Began};
      changed[static_cast<std::size_t>(_touchCount++)] = true;
      continue;
    }
    if (!known) continue;
    touch->position = event.position;
    touch->phase = event.action == TouchAction::Move     ? TouchPhase::Moved
                   : event.action == TouchAction::Up     ? TouchPhase::Ended
                                                         : TouchPhase::Canceled;
    changed[slot] = true;
  }
  _queue.swap(_deferred);
}

}  // namespace Engine
