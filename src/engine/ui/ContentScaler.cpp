#include "engine/ui/ContentScaler.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/internal/SceneAccess.h"

namespace Engine {

void ContentScaler::OnEnable() {
  internal::SceneAccess::RegisterLayout(scene(), this);
  // Fitted at once, so a panel just shown can be touched where it is drawn in this very frame.
  OnLayout();
}
void ContentScaler::OnDisable() { internal::SceneAccess::UnregisterLayout(scene(), this); }

void ContentScaler::OnLayout() {
  RectTransform* self = rectTransform();
  const auto* parent = self && self->parent() ? dynamic_cast<const RectTransform*>(self->parent()) : nullptr;
  if (!parent || self->sizeDelta.x <= 0 || self->sizeDelta.y <= 0) return;
  const Rect room = parent->rect();
  const float scale = std::clamp(
      std::min((room.width - 2 * margin) / self->sizeDelta.x, (room.height - 2 * margin) / self->sizeDelta.y), 0.01f,
      maxScale);
  self->localScale({scale, scale, scale});
}

}  // namespace Engine
