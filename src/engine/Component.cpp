/*
 * Forwards a component's requests to its GameObject and, through that, to the Scene, so
 * `_gameObject` must be set before any of these run.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace Engine {

Transform* Component::transform() const { return _gameObject->transform(); }
RectTransform* Component::rectTransform() const { return _gameObject->rectTransform(); }
Scene& Component::scene() const { return _gameObject->scene(); }

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject->activeInHierarchy(); }

void Component::enabled(bool value) {
  if (_enabled == value) return;
  // The flag changes before the scene is told, so isActiveAndEnabled() already reflects it in
  // whatever Activate or Deactivate calls.
  _enabled = value;
  if (value) {
    scene().Activate(this);
  } else {
    scene().Deactivate(this, false);
  }
}

Coroutine Component::StartCoroutine(Routine routine) { return scene().StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(Coroutine coroutine) { scene().StopRoutine(this, coroutine); }
void Component::StopAllCoroutines() { scene().StopRoutines(this); }

}  // namespace Engine
