#pragma once

#include <array>

#include "engine/Transform.h"

namespace Engine {

// A UI rectangle placed by anchors inside its parent's rectangle. Its local position follows from
// the anchors, the pivot and the anchored position, so it is right whenever it is read.
class RectTransform : public Transform {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  // The rectangle in local units, relative to the pivot.
  Rect rect() const;
  Vector3 localPosition() const override;
  void localPosition(Vector3 value) override;

  // Stretches over the whole parent rectangle with the given insets (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Fixed size at a point of the parent given by the anchor, positioned by its pivot.
  void Place(Vector2 anchor, Vector2 size, Vector2 position = {}, Vector2 pivotPoint = {0.5f, 0.5f});
  // Lower left, upper left, upper right, lower right, in world units.
  std::array<Vector3, 4> GetWorldCorners() const;

 private:
  Rect ParentRect() const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  float _z = 0;
};

}  // namespace Engine
