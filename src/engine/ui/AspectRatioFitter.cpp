/*
 * Works out one side of a rectangle from its other side and the ratio, once when enabled and again
 * on layout while registered with the scene.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/internal/SceneAccess.h"

namespace Engine {

void AspectRatioFitter::OnEnable() {
  internal::SceneAccess::RegisterLayout(scene(), this);
  Fit();
}

void AspectRatioFitter::OnDisable() { internal::SceneAccess::UnregisterLayout(scene(), this); }

void AspectRatioFitter::Fit() {
  RectTransform* rect = rectTransform();
  // Stopping on a zero ratio also keeps the division below finite.
  if (!rect || aspectRatio <= 0) return;
  if (aspectMode == AspectMode::WidthControlsHeight) rect->sizeDelta.y = rect->rect().width / aspectRatio;
  if (aspectMode == AspectMode::HeightControlsWidth) rect->sizeDelta.x = rect->rect().height * aspectRatio;
}

}  // namespace Engine
