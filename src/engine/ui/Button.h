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

  // The listener is skipped, and dropped, once its owner has been destroyed.
  void AddListener(Object* owner, std::function<void()> listener);
  void RemoveAllListeners() { _listeners.clear(); }
  void OnPointerClick() override;

 private:
  struct Entry {
    Ref<Object> owner;
    std::function<void()> call;
  };
  std::vector<Entry> _listeners;
};

}  // namespace Engine
