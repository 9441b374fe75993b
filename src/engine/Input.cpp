/*
 * Turns raw input events into values that hold still for a whole frame. The static functions
 * forward to the input state of the running Runtime, where pushes only add to a queue or to
 * pending values. BeginFrame then publishes those pending values, ages the touches of the last
 * frame and applies the queued touch events in order, leaving over what must wait. The composition
 * string and the text input area bypass this and change as soon as they are set.
 */
#include "engine/Input.h"

#include <algorithm>
#include <utility>

#include "engine/internal/Runtime.h"

namespace Engine {

int Input::touchCount() { return internal::Runtime::Get().input.touchCount(); }
Touch Input::GetTouch(int index) { return internal::Runtime::Get().input.touch(index); }
void Input::Push(int fingerId, TouchAction action, Vector2 screenPosition) {
  internal::Runtime::Get().input.Push(fingerId, action, screenPosition);
}
const std::string& Input::inputString() { return internal::Runtime::Get().input.inputString(); }
void Input::PushText(std::string_view utf8) { internal::Runtime::Get().input.PushText(utf8); }
Vector2 Input::mouseScrollDelta() { return internal::Runtime::Get().input.scrollDelta(); }
Vector2 Input::mousePosition() { return internal::Runtime::Get().input.mousePosition(); }
void Input::PushScroll(Vector2 notches, Vector2 screenPosition) {
  internal::Runtime::Get().input.PushScroll(notches, screenPosition);
}
const std::string& Input::compositionString() { return internal::Runtime::Get().input.composition; }
// BeginFrame leaves this alone, so the text stays until the next call replaces it; an empty one
// ends it.
void Input::SetComposition(std::string_view utf8) { internal::Runtime::Get().input.composition = utf8; }
const std::optional<Rect>& Input::textInputArea() { return internal::Runtime::Get().input.textInputArea; }
void Input::SetTextInputArea(Rect area) { internal::Runtime::Get().input.textInputArea = area; }
bool Input::anyKeyDown() { return internal::Runtime::Get().input.anyKeyDown(); }
void Input::PushKey() { internal::Runtime::Get().input.PushKey(); }
void Input::ForgetTouches() { internal::Runtime::Get().input.ForgetTouches(); }
bool Input::backPressed() { return internal::Runtime::Get().input.backPressed(); }
void Input::PushBack() { internal::Runtime::Get().input.PushBack(); }
bool Input::focusLost() { return internal::Runtime::Get().input.focusLost(); }
void Input::PushFocusLost() { internal::Runtime::Get().input.PushFocusLost(); }

namespace internal {

void InputState::Push(int fingerId, TouchAction action, Vector2 screenPosition) {
  _queue.push_back({fingerId, action, screenPosition});
}

void InputState::PushText(std::string_view utf8) { _pendingText += utf8; }

void InputState::PushScroll(Vector2 notches, Vector2 screenPosition) {
  // Turns between two frames add up, while the last position wins: two pushes of y 1 are read as
  // one delta of 2.
  _pendingScroll += notches;
  _pendingMousePosition = screenPosition;
}
void InputState::PushBack() { _pendingBack = true; }

void InputState::BeginFrame() {
  // The area lasts one frame, so a focused field has to set it again in every frame.
  textInputArea.reset();
  // The swap must come before the clear: it publishes the new text and leaves last frame's in the
  // pending string, to be emptied.
  _inputString.swap(_pendingText);
  _pendingText.clear();
  _scrollDelta = _pendingScroll;
  _pendingScroll = {};
  // Unlike the delta, the pending position is not reset, so the place of the last turn stays
  // readable.
  _mousePosition = _pendingMousePosition;
  _anyKeyDown = _pendingKey;
  _pendingKey = false;
  _backPressed = std::exchange(_pendingBack, false);
  _focusLost = std::exchange(_pendingFocusLost, false);
  // Touches that ended last frame are gone; the others rest until an event moves them.
  int kept = 0;
  for (int i = 0; i < _touchCount; ++i) {
    Touch touch = _touches[static_cast<std::size_t>(i)];
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
    touch.phase = TouchPhase::Stationary;
    // Survivors close the gaps in their old order. As kept never exceeds i, no unread touch is
    // overwritten: if the first of three ended, the other two move to slots 0 and 1.
    _touches[static_cast<std::size_t>(kept++)] = touch;
  }
  _touchCount = kept;

  // Indexed by touch slot, which is stable from here on because the loop below only appends
  // touches.
  std::array<bool, Input::MAX_TOUCHES> changed{};
  _deferred.clear();
  for (const Event& event : _queue) {
    auto* const begin = _touches.begin();
    auto* const end = begin + _touchCount;
    auto* touch = std::find_if(begin, end, [&](const Touch& t) { return t.fingerId == event.fingerId; });
    const bool known = touch != end;
    // For an unknown finger this equals the touch count, which can be one past the array, so it
    // may index only when known is true.
    const auto slot = static_cast<std::size_t>(touch - begin);
    // A finger already changed this frame, or an event behind a deferred one of the same finger,
    // waits for the next frame.
    const bool blocked =
        (known && changed[slot]) ||
        std::any_of(_deferred.begin(), _deferred.end(), [&](const Event& e) { return e.fingerId == event.fingerId; });
    if (blocked) {
      // Down, Up, Down of one finger in a single queue take three frames: Began, then Ended, then
      // Began again once the ended touch has been removed.
      _deferred.push_back(event);
      continue;
    }
    if (event.action == TouchAction::Down) {
      // A second press of a finger already down is dropped, as is one beyond the limit; the
      // latter's moves and lift then find no touch and are dropped too.
      if (known || _touchCount == Input::MAX_TOUCHES) continue;
      _touches[static_cast<std::size_t>(_touchCount)] = {event.fingerId, event.position, TouchPhase::Began};
      changed[static_cast<std::size_t>(_touchCount++)] = true;
      continue;
    }
    if (!known) continue;
    touch->position = event.position;
    touch->phase = event.action == TouchAction::Move ? TouchPhase::Moved
                   : event.action == TouchAction::Up ? TouchPhase::Ended
                                                     : TouchPhase::Canceled;
    changed[slot] = true;
  }
  // Deferred events become the head of the queue, ahead of later pushes, which keeps each finger's
  // events in order.
  _queue.swap(_deferred);
}

}  // namespace internal

}  // namespace Engine
