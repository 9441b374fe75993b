/*
 * Works out one uniform scale per layout pass from the parent's and its own rectangle, and stays
 * registered with the scene's layout from enable to disable.
 */
#include "engine/ui/ScaleToFit.h"

#include <algorithm>

#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/internal/SceneAccess.h"

namespace Engine {

void ScaleToFit::OnEnable() { internal::SceneAccess::RegisterLayout(scene(), this); }

void ScaleToFit::OnDisable() { internal::SceneAccess::UnregisterLayout(scene(), this); }

void ScaleToFit::OnLayout() {
  const auto* parent = dynamic_cast<const RectTransform*>(transform()->parent());
  RectTransform* own = rectTransform();
  if (!parent || !own) return;
  const Rect room = parent->rect();
  const Rect size = own->rect();
  if (size.width <= 0 || size.height <= 0) return;
  // A 600 by 900 panel in a 1000 by 600 parent gets min(1, 952/600, 552/900), about 0.61.
  const float scale =
      std::min({1.0f, (room.width - 2 * margin) / size.width, (room.height - 2 * margin) / size.height});
  transform()->localScale({scale, scale, 1});
}

}  // namespace Engine
