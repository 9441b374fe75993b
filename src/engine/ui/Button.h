#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"

namespace Engine {

// Receives a click when a touch that began on its object (or a child graphic) ends on it.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick() = 0;
};

// A tappable control. It stays tappable when not interactable only if the game asks for that
// (dimmed buttons that refuse with a sound); then `interactable` is left true and the handler refuses.
class Button : public Component, public IPointerClickHandler {
 public:
  bool interactable = true;

  void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
  void RemoveAllListeners() { _listeners.clear(); }
  void OnPointerClick() override;

 private:
  std::vector<std::function<void()>> _listeners;
};

}  // namespace Engine
