#include "engine/ui/EventSystem.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {

namespace {

// Children draw over their parent and later siblings over earlier ones, so the walk goes from the
// last child back, children before the object itself.
Graphic* Topmost(Transform* node, Vector3 world) {
  if (!node->gameObject()->activeInHierarchy()) return nullptr;
  const auto& children = node->children();
  for (auto child = children.rbegin(); child != children.rend(); ++child)
    if (Graphic* hit = Topmost(*child, world)) return hit;
  auto* graphic = node->gameObject()->GetComponent<Graphic>();
  auto* rect = node->gameObject()->rectTransform();
  if (!graphic || !rect || !graphic->raycastTarget || !graphic->isActiveAndEnabled()) return nullptr;
  const Vector3 local = rect->InverseTransformPoint(world);
  return rect->rect().Contains(local.xy()) ? graphic : nullptr;
}

}  // namespace

Graphic* EventSystem::RaycastUI(Vector2 screenPoint) {
  Scene* scene = Scene::current();
  if (!scene) return nullptr;
  const auto& roots = scene->roots();
  for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
    const auto* canvas = (*root)->GetComponent<Canvas>();
    if (!canvas || !(*root)->activeInHierarchy() || !canvas->worldCamera) continue;
    const Vector3 world = canvas->worldCamera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    if (Graphic* hit = Topmost((*root)->transform(), world)) return hit;
  }
  return nullptr;
}

IPointerClickHandler* EventSystem::HandlerOf(Graphic* target) {
  for (Transform* at = target ? target->transform() : nullptr; at; at = at->parent())
    for (const auto& component : at->gameObject()->components())
      if (auto* handler = dynamic_cast<IPointerClickHandler*>(component.get())) return handler;
  return nullptr;
}

void EventSystem::Update() {
  if (Input::touchCount() == 0) return;
  const Touch touch = Input::GetTouch(0);
  if (touch.phase == TouchPhase::Began) {
    _pressed = dynamic_cast<Component*>(HandlerOf(RaycastUI(touch.position)));
    return;
  }
  if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) return;
  Component* pressed = _pressed.get();
  _pressed = nullptr;
  if (!pressed || touch.phase == TouchPhase::Canceled) return;
  auto* handler = dynamic_cast<IPointerClickHandler*>(pressed);
  if (handler && dynamic_cast<Component*>(HandlerOf(RaycastUI(touch.position))) == pressed) handler->OnPointerClick();
}

}  // namespace Engine
