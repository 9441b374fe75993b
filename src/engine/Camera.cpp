/*
 * Finds the scene's main camera by tag and converts between screen pixels and world positions,
 * using the camera's position and view size but not its rotation. Both conversions measure from
 * the screen's centre, which maps to the camera's position.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace Engine {

Camera* Camera::main() {
  Scene* scene = Scene::current();
  if (!scene) return nullptr;
  GameObject* tagged = scene->FindWithTag("MainCamera");
  return tagged ? tagged->GetComponent<Camera>() : nullptr;
}

float Camera::aspect() const {
  return Screen::height() > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) : 1.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Vector3 eye = transform()->position();
  const Vector2 view = viewSize();
  // Runs from -0.5 at one edge to 0.5 at the other: on a 1080-wide screen, x = 810 gives 0.25, a
  // quarter of the view from the centre.
  const float u = Screen::width() > 0 ? screen.x / static_cast<float>(Screen::width()) - 0.5f : 0;
  const float v = Screen::height() > 0 ? screen.y / static_cast<float>(Screen::height()) - 0.5f : 0;
  return {eye.x + u * view.x, eye.y + v * view.y, eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 eye = transform()->position();
  const Vector2 view = viewSize();
  return {((world.x - eye.x) / view.x + 0.5f) * static_cast<float>(Screen::width()),
          ((world.y - eye.y) / view.y + 0.5f) * static_cast<float>(Screen::height()), world.z - eye.z};
}

}  // namespace Engine
