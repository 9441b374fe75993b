/*
 * Finds an object by walking the scene's hierarchy, then taps it with pushed touch input instead
 * of calling its handler, so the tap takes the path of a real one. A successful tap runs two
 * frames of the app.
 */
#include "support/UiTaps.h"

#include <functional>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace Test {

// Walks depth first from the roots; of several matches the first in hierarchy order wins.
Engine::GameObject* FindActive(Engine::Scene& scene, std::string_view name, std::string_view parent) {
  Engine::GameObject* found = nullptr;
  std::function<void(Engine::Transform*)> walk = [&](Engine::Transform* at) {
    Engine::GameObject* object = at->gameObject();
    // An inactive object ends its branch, children included. Once something is found, the
    // remaining calls return here.
    if (!object->activeInHierarchy() || found) return;
    const Engine::Transform* up = at->parent();
    // Only the direct parent is compared, so a root object does not match when a parent is asked
    // for.
    if (object->name() == name && (parent.empty() || (up && up->gameObject()->name() == parent))) {
      found = object;
      return;
    }
    for (Engine::Transform* child : at->children()) walk(child);
  };
  for (Engine::GameObject* root : scene.roots()) walk(root->transform());
  return found;
}

bool TapUi(Engine::Application& app, std::string_view name, std::string_view parent) {
  Engine::GameObject* object = FindActive(app.scene(), name, parent);
  if (!object || !object->rectTransform()) return false;
  const auto corners = object->rectTransform()->GetWorldCorners();
  // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre.
  const Engine::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
  const Engine::Vector3 screen = Engine::Camera::main()->WorldToScreenPoint(centre);
  Engine::Input::Push(0, Engine::TouchAction::Down, screen.xy());
  // The frame between the two pushes lets the app handle the press before the release.
  app.RunFrame();
  Engine::Input::Push(0, Engine::TouchAction::Up, screen.xy());
  app.RunFrame();
  return true;
}

}  // namespace Test
