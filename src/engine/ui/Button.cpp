#include "engine/ui/Button.h"

#include "engine/Transform.h"

namespace Engine {

void Button::AddListener(const Object* receiver, std::function<void()> listener) {
  if (listener) _listeners.emplace_back(receiver, std::move(listener));
}

void Button::OnPointerClick() {
  std::erase_if(_listeners, [](const Callback<void()>& listener) { return !listener; });
  if (!interactable || !isActiveAndEnabled()) return;
  // A listener may add or remove listeners, or destroy a receiver; the click goes to those present
  // when it began whose receivers still exist.
  const std::vector<Callback<void()>> listeners = _listeners;
  for (const Callback<void()>& listener : listeners) listener();
}

void Button::OnPointerPressed(bool pressed) {
  if (pressed == _pressed) return;
  _pressed = pressed;
  Transform* own = transform();
  if (!own) return;
  if (pressed) {
    _releasedScale = own->localScale();
    own->localScale(_releasedScale * pressedScale);
  } else {
    own->localScale(_releasedScale);
  }
}

}  // namespace Engine
