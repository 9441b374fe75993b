/*
 * Turns the first touch into presses, clicks and drags on UI components. In a frame with a touch,
 * Update asks UpdateDrag first and handles press, hold and release only when no drag is running.
 * Both start from RaycastUI, which searches the scene's canvases from the last root back, and then
 * climb from the graphic hit to a handler. _pressed and _dragTarget carry the chosen components
 * from the frame the touch began to the later ones.
 */
#include "engine/ui/EventSystem.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace Engine {

namespace {

// Children draw over their parent and later siblings over earlier ones, so the walk goes from the
// last child back, children before the object itself.
Graphic* Topmost(Transform* node, Vector3 world) {
  if (!node->gameObject()->activeInHierarchy()) return nullptr;
  // Returning here drops the whole subtree, so a graphic deeper down cannot be hit even if it is a
  // raycast target itself.
  if (const auto* group = node->gameObject()->GetComponent<CanvasGroup>(); group && !group->blocksRaycasts)
    return nullptr;
  auto* rect = node->gameObject()->rectTransform();
  const bool inside = rect && rect->rect().Contains(rect->InverseTransformPoint(world).xy());
  // What a mask hides cannot be touched either.
  const auto* mask = node->gameObject()->GetComponent<RectMask2D>();
  // Without an enabled mask the children are searched even when the point is outside this
  // rectangle, so a child that sticks out of its parent can still be touched.
  if (!(mask && mask->enabled() && !inside)) {
    const auto& children = node->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
      if (Graphic* hit = Topmost(*child, world)) return hit;
  }
  auto* graphic = node->gameObject()->GetComponent<Graphic>();
  if (!graphic || !rect || !graphic->raycastTarget || !graphic->isActiveAndEnabled()) return nullptr;
  return inside ? graphic : nullptr;
}

}  // namespace

Graphic* EventSystem::RaycastUI(Vector2 screenPoint) {
  Scene* scene = Scene::current();
  if (!scene) return nullptr;
  const auto& roots = scene->roots();
  for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
    const auto* canvas = (*root)->GetComponent<Canvas>();
    if (!canvas || !(*root)->activeInHierarchy() || !canvas->worldCamera) continue;
    // Converted anew for each canvas, since each may have its own camera.
    const Vector3 world = canvas->worldCamera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    if (Graphic* hit = Topmost((*root)->transform(), world)) return hit;
  }
  return nullptr;
}

// Climbs from the graphic to the nearest object with a click handler, so a touch on a button's
// label finds the button. The enabled state is not checked here; Button and InputField test it
// themselves when clicked.
IPointerClickHandler* EventSystem::HandlerOf(Graphic* target) {
  for (Transform* at = target ? target->transform() : nullptr; at; at = at->parent())
    for (const auto& component : at->gameObject()->components())
      if (auto* handler = dynamic_cast<IPointerClickHandler*>(component.get())) return handler;
  return nullptr;
}

IDragHandler* EventSystem::DragHandlerOf(Graphic* target) {
  for (Transform* at = target ? target->transform() : nullptr; at; at = at->parent())
    for (const auto& component : at->gameObject()->components())
      if (auto* handler = dynamic_cast<IDragHandler*>(component.get()); handler && component->isActiveAndEnabled())
        return handler;
  return nullptr;
}

bool EventSystem::UpdateDrag(const Touch& touch) {
  if (touch.phase == TouchPhase::Began) {
    _dragTarget = dynamic_cast<Component*>(DragHandlerOf(RaycastUI(touch.position)));
    _pressPosition = touch.position;
    _dragging = false;
    // False lets Update go on to record the press: the same touch may still become a click.
    return false;
  }
  // Null when no drag handler was found at the start, or once the drag target has been cleared.
  auto* handler = dynamic_cast<IDragHandler*>(_dragTarget.get());
  const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  if (!handler) return false;
  if (!_dragging && touch.phase == TouchPhase::Moved) {
    const Vector2 moved = touch.position - _pressPosition;
    // Compares squares to avoid a root: a move of (9, 9) gives 162, above 144, and starts the
    // drag, while (12, 0) gives exactly 144 and does not.
    if (moved.x * moved.x + moved.y * moved.y <= DRAG_THRESHOLD * DRAG_THRESHOLD) return false;
    _dragging = true;
    // A drag is no tap: the button under the finger lets go.
    if (auto* held = dynamic_cast<IPointerClickHandler*>(_pressed.get())) held->OnPointerPressed(false);
    _pressed = nullptr;
    // The drag begins at the press position, and OnDrag below then reports the current one in the
    // same call, so the distance covered before the threshold is not lost.
    handler->OnBeginDrag(_pressPosition);
  }
  if (!_dragging) {
    if (ended) _dragTarget = nullptr;
    return false;
  }
  if (touch.phase == TouchPhase::Moved) handler->OnDrag(touch.position);
  if (ended) {
    handler->OnEndDrag(touch.position);
    _dragTarget = nullptr;
    _dragging = false;
  }
  return true;
}

void EventSystem::Update() {
  if (Input::touchCount() == 0) return;
  const Touch touch = Input::GetTouch(0);
  if (UpdateDrag(touch)) return;
  if (touch.phase == TouchPhase::Began) {
    IPointerClickHandler* handler = HandlerOf(RaycastUI(touch.position));
    _pressed = dynamic_cast<Component*>(handler);
    if (handler) handler->OnPointerPressed(true);
    return;
  }
  Component* pressed = _pressed.get();
  auto* handler = dynamic_cast<IPointerClickHandler*>(pressed);
  if (touch.phase == TouchPhase::Moved && handler) {
    // Held down only while the finger stays on it, as a phone's buttons do.
    handler->OnPointerPressed(dynamic_cast<Component*>(HandlerOf(RaycastUI(touch.position))) == pressed);
    return;
  }
  if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) return;
  _pressed = nullptr;
  if (!handler) return;
  // The release comes before the click, so a Button is back at its full scale when its listeners
  // run. A canceled touch gets the release but no click.
  handler->OnPointerPressed(false);
  if (touch.phase == TouchPhase::Canceled) return;
  if (dynamic_cast<Component*>(HandlerOf(RaycastUI(touch.position))) == pressed) handler->OnPointerClick();
}

}  // namespace Engine
