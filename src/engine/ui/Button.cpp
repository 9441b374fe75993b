#include "engine/ui/Button.h"

namespace Engine {

void Button::OnPointerClick() {
  if (!interactable || !isActiveAndEnabled()) return;
  // A listener may add or remove listeners; the click goes to those present when it began.
  const std::vector<std::function<void()>> listeners = _listeners;
  for (const auto& listener : listeners) listener();
}

}  // namespace Engine
