/*
 * Spreads the active children that have a rectangle evenly over the width, in two passes over the
 * same children: one counts them to size the slots, the other places them.
 */
#include "engine/ui/EvenRow.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/internal/SceneAccess.h"

namespace Engine {

void EvenRow::OnEnable() {
  internal::SceneAccess::RegisterLayout(scene(), this);
  OnLayout();
}
void EvenRow::OnDisable() { internal::SceneAccess::UnregisterLayout(scene(), this); }

void EvenRow::OnLayout() {
  const RectTransform* self = rectTransform();
  if (!self) return;
  int count = 0;
  for (const Transform* child : transform()->children())
    if (child->gameObject()->activeSelf() && child->gameObject()->rectTransform()) ++count;
  if (count == 0) return;
  const float width = self->rect().width;
  const float slot = width / static_cast<float>(count);
  // With 4 children in a width of 600 and a minGap of 20, a slot is 150 and an itemSize of 150
  // shrinks to 130.
  const float size = std::max(1.0f, std::min(itemSize, slot - minGap));
  int index = 0;
  for (Transform* child : transform()->children()) {
    RectTransform* rect = child->gameObject()->rectTransform();
    // This must skip the same children as the count above, or the slots no longer match.
    if (!child->gameObject()->activeSelf() || !rect) continue;
    rect->Place({0.5f, 0.5f}, {size, size}, {-width / 2 + slot * (static_cast<float>(index) + 0.5f), 0});
    ++index;
  }
}

}  // namespace Engine
