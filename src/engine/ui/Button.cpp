#include "engine/ui/Button.h"

#include <cassert>

#include "engine/Transform.h"

namespace Engine {

void Button::AddListener(Object* owner, std::function<void()> listener) {
  assert(owner && "Button::AddListener needs an owner: the object whose destruction ends the listener");
  if (listener) _listeners.push_back({owner, std::move(listener)});
}

void Button::OnPointerClick() {
  std::erase_if(_listeners, [](const Entry& entry) { return entry.owner.expired(); });
  if (!interactable || !isActiveAndEnabled()) return;
  // A listener may add or remove listeners, or destroy an owner; the click goes to those present
  // when it began whose owners still exist.
  const std::vector<Entry> listeners = _listeners;
  for (const Entry& listener : listeners)
    if (!listener.owner.expired()) listener.call();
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
