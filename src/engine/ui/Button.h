#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Callback.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

// Receives a click when a touch that began on its object (or a child graphic) ends on it, and hears
// when a finger starts and stops holding it down.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick() = 0;
  virtual void OnPointerPressed(bool /*pressed*/) {}
};

// A tappable control. It stays tappable when not interactable only if the game asks for that
// (dimmed buttons that refuse with a sound); then `interactable` is left true and the handler refuses.
// While a finger holds it down its image is drawn darker and the button sits slightly smaller.
class Button : public Component, public IPointerClickHandler {
 public:
  static constexpr Role ROLE = Role::Button;
  Button() : Component(ROLE) {}
  bool interactable = true;
  // The tint multiplied into the button's own image while it is held down.
  Color pressedTint{0.78f, 0.78f, 0.82f, 1};
  float pressedScale = 0.95f;

  // The listener is skipped, and dropped, once its receiver has been destroyed.
  void AddListener(const Object* receiver, std::function<void()> listener);
  void RemoveAllListeners() { _listeners.clear(); }
  void OnPointerClick() override;
  void OnPointerPressed(bool pressed) override;
  bool isPressed() const { return _pressed; }

 protected:
  void OnDisable() override { OnPointerPressed(false); }
  bool hasFrameSteps() const override { return false; }

 private:
  std::vector<Callback<void()>> _listeners;
  bool _pressed = false;
  Vector3 _releasedScale{1, 1, 1};
};

}  // namespace Engine
