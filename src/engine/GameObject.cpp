/*
 * Builds a GameObject around its transform, hands each attached component to the scene, and
 * carries activity changes down the transform tree.
 */
#include "engine/GameObject.h"

#include "engine/Scene.h"

namespace Engine {

GameObject::GameObject(Scene& scene, std::string name, bool isUI) : _scene(&scene), _name(std::move(name)) {
  if (isUI) {
    Attach(std::make_unique<RectTransform>());
  } else {
    Attach(std::make_unique<Transform>());
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->_gameObject = this;
  // The constructor attaches a transform before anything else, which is what makes this
  // static_cast valid.
  if (!_transform) _transform = static_cast<Transform*>(raw);
  _components.push_back(std::move(component));
  _scene->Register(raw);
}

void GameObject::SetActive(bool value) {
  if (_activeSelf == value) return;
  _activeSelf = value;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = _transform->parent();
  const bool active = _activeSelf && (!parent || parent->gameObject()->_activeInHierarchy);
  // Ends the walk where nothing changes: activating a child under an inactive parent leaves it
  // false, so its components and children are not told.
  if (active == _activeInHierarchy) return;
  _activeInHierarchy = active;
  // Every component of this object sees the new state before any child changes.
  for (std::size_t i = 0; i < _components.size(); ++i) {
    // Indexing keeps the loop valid should a call below append to `_components` and reallocate it.
    Component* component = _components[i].get();
    if (active) {
      _scene->Activate(component);
    } else {
      _scene->Deactivate(component, true);
    }
  }
  for (std::size_t i = 0; i < _transform->children().size(); ++i)
    _transform->children()[i]->gameObject()->RefreshActiveInHierarchy();
}

}  // namespace Engine
