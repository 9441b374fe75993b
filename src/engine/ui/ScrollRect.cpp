/*
 * Turns drags, wheel turns and glides into one offset, the content's anchoredPosition, which is
 * the only record of how far it has scrolled. Each way of moving ends in Place, which clamps, so
 * callers may ask for offsets beyond the ends. A drag also measures a velocity, which Update
 * spends once the drag is over.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"

namespace Engine {

namespace {

// Below this speed, in the view's units a second, a glide ends.
constexpr float STOP_SPEED = 1;

}  // namespace

// Uses the nearest canvas up the hierarchy that has a camera, and skips canvases without one.
// Returns false with `local` untouched when there is none.
bool ScrollRect::ToLocal(Vector2 screenPosition, Vector2& local) const {
  const RectTransform* view = rectTransform();
  if (!view) return false;
  for (const Transform* at = transform(); at; at = at->parent()) {
    const auto* canvas = at->gameObject()->GetComponent<Canvas>();
    if (!canvas || !canvas->worldCamera) continue;
    const Vector3 world = canvas->worldCamera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0});
    local = view->InverseTransformPoint(world).xy();
    return true;
  }
  return false;
}

// Rightward scrolling makes x negative and downward scrolling makes y positive. With content 1000
// tall in a view 400 tall, y stays within 0 to 600. An axis that is switched off is forced to 0,
// as is one whose content fits.
Vector2 ScrollRect::Clamp(Vector2 offset) const {
  const RectTransform* view = rectTransform();
  const RectTransform* moved = content.get();
  if (!view || !moved) return {};
  const Rect viewRect = view->rect(), contentRect = moved->rect();
  const float rangeX = std::max(0.0f, contentRect.width - viewRect.width);
  const float rangeY = std::max(0.0f, contentRect.height - viewRect.height);
  return {horizontal ? std::clamp(offset.x, -rangeX, 0.0f) : 0, vertical ? std::clamp(offset.y, 0.0f, rangeY) : 0};
}

void ScrollRect::Place(Vector2 offset) {
  if (RectTransform* moved = content.get()) moved->anchoredPosition = Clamp(offset);
}

Vector2 ScrollRect::scrollOffset() const {
  const RectTransform* moved = content.get();
  return moved ? moved->anchoredPosition : Vector2{};
}

float ScrollRect::verticalNormalizedPosition() const {
  const RectTransform* view = rectTransform();
  const RectTransform* moved = content.get();
  if (!view || !moved) return 1;
  const float range = moved->rect().height - view->rect().height;
  return range > 0 ? 1 - std::clamp(moved->anchoredPosition.y / range, 0.0f, 1.0f) : 1;
}

void ScrollRect::verticalNormalizedPosition(float value) {
  const RectTransform* view = rectTransform();
  const RectTransform* moved = content.get();
  if (!view || !moved) return;
  const float range = std::max(0.0f, moved->rect().height - view->rect().height);
  // Without this, Update would carry an earlier glide on from the new position.
  _velocity = {};
  Place({scrollOffset().x, (1 - std::clamp(value, 0.0f, 1.0f)) * range});
}

void ScrollRect::ScrollBy(Vector2 delta) {
  _velocity = {};
  Place(scrollOffset() + delta);
}

void ScrollRect::OnBeginDrag(Vector2 screenPosition) {
  Vector2 local;
  if (!content || !ToLocal(screenPosition, local)) return;
  _dragging = true;
  _dragStartLocal = local;
  // OnDrag places from this fixed start rather than adding up steps, so a finger that went past an
  // end must come back as far before the content moves again.
  _dragStartOffset = scrollOffset();
  _velocity = {};
}

void ScrollRect::OnDrag(Vector2 screenPosition) {
  Vector2 local;
  if (!_dragging || !ToLocal(screenPosition, local)) return;
  const Vector2 before = scrollOffset();
  // The content follows the finger: up when it moves up, left when it moves left.
  Place(_dragStartOffset + (local - _dragStartLocal));
  const float delta = Time::deltaTime();
  if (delta > 0) {
    // Smoothed, so one uneven frame does not decide the glide.
    const Vector2 speed = (scrollOffset() - before) / delta;
    // The speed comes from the clamped offsets, so pushing against an end counts as 0. From 100, a
    // move of 10 units in 0.02 s gives 20 + 400 = 420.
    _velocity = _velocity * 0.2f + speed * 0.8f;
  }
}

void ScrollRect::OnEndDrag(Vector2 screenPosition) {
  // Must run before _dragging is cleared, or OnDrag would ignore the last position.
  OnDrag(screenPosition);
  _dragging = false;
  if (!inertia) _velocity = {};
}

void ScrollRect::OnDisable() {
  _dragging = false;
  _velocity = {};
}

void ScrollRect::Update() {
  const Vector2 wheel = Input::mouseScrollDelta();
  Vector2 local;
  if ((wheel.x != 0 || wheel.y != 0) && ToLocal(Input::mousePosition(), local) &&
      rectTransform()->rect().Contains(local)) {
    // A wheel turned away from the player shows what lies above: the content moves down.
    ScrollBy({wheel.x * scrollSensitivity, -wheel.y * scrollSensitivity});
    return;
  }
  if (_dragging || (_velocity.x == 0 && _velocity.y == 0)) return;
  const float delta = Time::deltaTime();
  const Vector2 target = scrollOffset() + _velocity * delta;
  Place(target);
  const Vector2 placed = scrollOffset();
  // The power makes the slowdown independent of frame rate: at the default rate 1000 falls to 135
  // after a second, in however many frames.
  _velocity = _velocity * std::pow(decelerationRate, delta);
  // A glide that reached an end stops there.
  if (placed.x != target.x) _velocity.x = 0;
  // Only the blocked axis stops; the other one glides on.
  if (placed.y != target.y) _velocity.y = 0;
  if (std::hypot(_velocity.x, _velocity.y) < STOP_SPEED) _velocity = {};
}

}  // namespace Engine
