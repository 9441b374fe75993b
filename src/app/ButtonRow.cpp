/*
 * Sizes the shown children as equal squares, then lets the base layout group place them.
 */
#include "app/ButtonRow.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

void ButtonRow::OnLayout() {
  const Engine::RectTransform* self = rectTransform();
  if (!self) return;
  int shown = 0;
  for (const Engine::Transform* child : transform()->children())
    if (dynamic_cast<const Engine::RectTransform*>(child) && child->gameObject()->activeSelf()) ++shown;
  // With no button shown the scale below would divide by zero.
  if (shown == 0) return;
  const float width = self->rect().width - padding.left - padding.right;
  // The gaps shrink with the buttons, so the row keeps its look at any size.
  const float scale = std::clamp((width + spacing) / (static_cast<float>(shown) * (buttonSize + spacing)), 0.0f, 1.0f);
  // Four buttons of 150 with gaps of 30 in a width of 690 give 720 / 720 = 1, the full size.
  const float size = buttonSize * scale;
  const float designSpacing = spacing;
  for (Engine::Transform* child : transform()->children())
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(child); rect && child->gameObject()->activeSelf())
      rect->sizeDelta = {size, size};
  // The base layout reads the member, so it is swapped for this call and put back; otherwise each
  // layout would shrink the gaps further.
  spacing = designSpacing * scale;
  HorizontalLayoutGroup::OnLayout();
  spacing = designSpacing;
}
