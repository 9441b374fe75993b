#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/DragHandler.h"

namespace Engine {

class RectTransform;

// A view over a content rectangle taller (or wider) than itself. The content hangs from the view's
// upper left corner; a drag moves it with the finger, a mouse wheel over the view moves it by
// `scrollSensitivity` canvas units a notch, and a released drag glides on, slowing down. The content
// never leaves the view's bounds: its top stays at or above the view's top and its bottom at or
// below the view's bottom. The view clips nothing itself; a RectMask2D beside it does.
class ScrollRect : public Component, public IDragHandler {
 public:
  Ref<RectTransform> content;
  bool vertical = true;
  bool horizontal = false;
  float scrollSensitivity = 120;
  bool inertia = true;
  // The share of the speed kept after one second of gliding.
  float decelerationRate = 0.135f;

  // How far the content has moved from its resting place, in the view's units (x left, y up).
  Vector2 scrollOffset() const;
  // 1 at the top, 0 at the bottom; 1 when the content fits the view.
  float verticalNormalizedPosition() const;
  void verticalNormalizedPosition(float value);
  // Moves the content by this many of the view's units, within bounds; stops a glide.
  void ScrollBy(Vector2 delta);
  Vector2 velocity() const { return _velocity; }
  bool dragging() const { return _dragging; }

  void OnBeginDrag(Vector2 screenPosition) override;
  void OnDrag(Vector2 screenPosition) override;
  void OnEndDrag(Vector2 screenPosition) override;

 protected:
  // Runs every frame: takes the wheel's turns and lets a released drag glide.
  void Update() override;
  void OnDisable() override;

 private:
  // The screen point in the view's own units, through its canvas's camera.
  bool ToLocal(Vector2 screenPosition, Vector2& local) const;
  // The offset cut to the bounds.
  Vector2 Clamp(Vector2 offset) const;
  void Place(Vector2 offset);

  bool _dragging = false;
  Vector2 _dragStartLocal;
  Vector2 _dragStartOffset;
  Vector2 _velocity;
};

}  // namespace Engine
