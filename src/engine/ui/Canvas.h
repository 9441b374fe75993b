#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class Camera;

// The UI root, in screen-space-camera mode: its rectangle covers exactly what the camera sees, at
// planeDistance in front of it, so a rectangle's world position is in world units. The reference
// resolution scales it to the screen, matching width (0) or height (1) or a blend, or expanding so
// that the whole reference rectangle always fits.
class Canvas : public Component {
 public:
  static constexpr Role ROLE = Role::Canvas;
  Canvas() : Component(ROLE) {}
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

  Ref<Camera> worldCamera;
  float planeDistance = 10;
  Vector2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // Canvas units per world unit.
  float canvasUnitsPerWorldUnit() const;
  // Fits the rectangle to the screen and the camera; runs at creation and in every layout phase.
  void Refresh();

 protected:
  bool hasFrameSteps() const override { return false; }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLayout() override { Refresh(); }
};

}  // namespace Engine
