#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace Engine {

class Scene;

// A named, tagged object of the scene that owns its components. Its first component is its
// Transform (a RectTransform for UI objects).
class GameObject final : public Object {
 public:
  const std::string& name() const { return _name; }
  void name(std::string value) { _name = std::move(value); }
  const std::string& tag() const { return _tag; }
  void tag(std::string value) { _tag = std::move(value); }
  bool CompareTag(std::string_view value) const { return _tag == value; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool value);

  Transform* transform() const { return _transform; }
  // Null when the object was built with isUI false, as its transform is then a plain Transform.
  RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(_transform); }
  Scene& scene() const { return *_scene; }

  // Objects so marked survive Scene::Unload, as managers created on demand do.
  bool keepAcrossLoads = false;
  bool pendingDestroy() const { return _pendingDestroy; }

  template <class T>
  T* AddComponent() {
    auto owned = std::make_unique<T>();
    // Taken before the move empties `owned`; the pointer returned does not own the component.
    T* component = owned.get();
    Attach(std::move(owned));
    return component;
  }

  template <class T>
  T* GetComponent() const {
    // The first match in attach order wins. A component marked for destruction is passed over, so
    // a replacement added meanwhile is found.
    for (const auto& component : _components)
      if (auto* match = dynamic_cast<T*>(component.get()); match && !component->_pendingDestroy) return match;
    return nullptr;
  }

  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : _transform->children())
      if (T* found = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    // An inactive object ends the walk for its whole subtree. Matches are appended to `out`
    // without clearing it, so one vector can gather several trees.
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& component : _components)
      if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
    for (Transform* child : _transform->children()) child->gameObject()->GetComponentsInChildren(out, includeInactive);
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

 private:
  friend class Scene;
  friend class Transform;
  GameObject(Scene& scene, std::string name, bool isUI);
  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy();

  Scene* _scene;
  std::string _name;
  std::string _tag = "Untagged";
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _pendingDestroy = false;  // marked with its subtree when destroyed
  bool _tornDown = false;        // its components' OnDestroy has run; freed at the end of the round
  std::vector<std::unique_ptr<Component>> _components;
  // Points at the first element of `_components`, which owns it.
  Transform* _transform = nullptr;
};

// Defined here because it needs the complete GameObject, which Component.h only forward declares.
template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}

}  // namespace Engine
