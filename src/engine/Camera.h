#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

// An orthographic camera looking along +z at the world; the one tagged "MainCamera" is main.
class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.12f, 0.12f, 0.13f, 1};

  static Camera* main();

  float aspect() const;
  Vector2 viewSize() const { return {2 * orthographicSize * aspect(), 2 * orthographicSize}; }
  Vector3 forward() const { return {0, 0, 1}; }
  // Screen pixels (origin lower left) to the world; the z of the point is its depth in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
};

}  // namespace Engine
