/*
 * Sizes a canvas rectangle in canvas units, then places and scales it in the world to fill its
 * camera's view height. Refresh does the work, on waking and again on layout while registered, and
 * takes the pixels per unit from scaleFactor. Without a camera it stops once the anchors and size
 * are set.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/internal/SceneAccess.h"

namespace Engine {

float Canvas::scaleFactor() const {
  const float width = static_cast<float>(std::max(Screen::width(), 1));
  const float height = static_cast<float>(std::max(Screen::height(), 1));
  if (screenMatchMode == ScreenMatchMode::Expand)
    return std::min(width / referenceResolution.x, height / referenceResolution.y);
  // Blending logarithms makes doubling and halving cancel out: twice the reference width and half
  // its height give 1 and -1, so a match of 0.5 yields a factor of 1.
  const float logWidth = std::log2(width / referenceResolution.x);
  const float logHeight = std::log2(height / referenceResolution.y);
  return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

float Canvas::canvasUnitsPerWorldUnit() const {
  const Camera* camera = worldCamera.get();
  const RectTransform* rect = rectTransform();
  if (!camera || !rect) return 1;
  return rect->sizeDelta.y / (2 * camera->orthographicSize);
}

void Canvas::Refresh() {
  RectTransform* rect = rectTransform();
  const Camera* camera = worldCamera.get();
  if (!rect) return;
  const float factor = scaleFactor();
  rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
  rect->sizeDelta = {static_cast<float>(Screen::width()) / factor, static_cast<float>(Screen::height()) / factor};
  if (!camera) return;
  const Vector3 eye = camera->transform()->position();
  rect->localPosition({eye.x, eye.y, eye.z + planeDistance});
  // Depends on the size set above: with orthographicSize 5 and a height of 1920 units, one unit is
  // 10 / 1920 of a world unit.
  const float worldPerCanvas = 2 * camera->orthographicSize / rect->sizeDelta.y;
  rect->localScale({worldPerCanvas, worldPerCanvas, worldPerCanvas});
}

void Canvas::Awake() { Refresh(); }
void Canvas::OnEnable() { internal::SceneAccess::RegisterLayout(scene(), this); }
void Canvas::OnDisable() { internal::SceneAccess::UnregisterLayout(scene(), this); }

}  // namespace Engine
