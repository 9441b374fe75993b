#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

// An axis-aligned box in its object's local space, found by Physics2D ray casts while enabled.
class BoxCollider2D : public Component {
 public:
  Vector2 size{1, 1};
  Vector2 offset;

  // Whether the world point lies inside the box as its transform places it.
  bool OverlapPoint(Vector2 worldPoint) const;

 protected:
  bool hasFrameSteps() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;
};

struct RaycastHit2D {
  BoxCollider2D* collider = nullptr;
  Vector2 point;
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

namespace Physics2D {
// The first collider along the ray from the origin. A zero direction finds the collider that
// contains the origin, as a camera looking straight at the board casts.
RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = 1e30f);
}  // namespace Physics2D

}  // namespace Engine
