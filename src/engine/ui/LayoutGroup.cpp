/*
 * Lays out child rectangles one after another along a main axis, x for a row and y for a column.
 * OnLayout first maps the width and height settings to main and cross ones, so that one algorithm
 * serves both directions. A first pass over the children counts them and sums their sizes; a
 * second turns the space left over into positions and writes them to each child.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/internal/SceneAccess.h"

namespace Engine {

void LayoutGroup::OnEnable() { internal::SceneAccess::RegisterLayout(scene(), this); }
void LayoutGroup::OnDisable() { internal::SceneAccess::UnregisterLayout(scene(), this); }

void LayoutGroup::OnLayout() {
  RectTransform* self = rectTransform();
  if (!self) return;
  const Rect area = self->rect();
  // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so 5 % 3 = 2
  // gives 1 along x and 5 / 3 = 1 gives 0.5 along y.
  const int alignment = static_cast<int>(childAlignment);
  // 0, 0.5 or 1 along x (left to right) and along y (top to bottom).
  const float alignX = static_cast<float>(alignment % 3) / 2;
  const float alignY = static_cast<float>(alignment / 3) / 2;

  const float innerWidth = area.width - padding.left - padding.right;
  const float innerHeight = area.height - padding.top - padding.bottom;
  const float innerMain = _horizontal ? innerWidth : innerHeight;
  const float innerCross = _horizontal ? innerHeight : innerWidth;
  const bool controlMain = _horizontal ? childControlWidth : childControlHeight;
  const bool controlCross = _horizontal ? childControlHeight : childControlWidth;
  const bool expandMain = _horizontal ? childForceExpandWidth : childForceExpandHeight;
  const bool expandCross = _horizontal ? childForceExpandHeight : childForceExpandWidth;
  const float alignMain = _horizontal ? alignX : alignY;
  const float alignCross = _horizontal ? alignY : alignX;

  int count = 0;
  float ownTotal = 0;
  for (Transform* child : transform()->children()) {
    auto* rect = dynamic_cast<RectTransform*>(child);
    // The second pass must skip the same children, or the count and total would not match what is
    // placed.
    if (!rect || !child->gameObject()->activeSelf()) continue;
    ++count;
    ownTotal += _horizontal ? rect->sizeDelta.x : rect->sizeDelta.y;
  }
  // Also keeps the divisions by count below from dividing by zero.
  if (count == 0) return;

  const float gaps = spacing * static_cast<float>(count - 1);
  const bool shareEvenly = controlMain && expandMain;
  // With 320 units inside, a spacing of 10 and three children, the gaps take 20 and each child
  // gets 100.
  const float sharedSize = (innerMain - gaps) / static_cast<float>(count);
  const float used = shareEvenly ? innerMain : ownTotal + gaps;
  // Expansion without control widens each child's slot instead of the child.
  const float slotExtra =
      (!controlMain && expandMain) ? std::max(0.0f, innerMain - used) / static_cast<float>(count) : 0;
  // Leftover space goes either into the slots or in front of the first child, not both: 200 units
  // of centred children in 300 start 50 in, but with two widened slots the cursor starts at the
  // padding and each slot gains 50.
  float cursor =
      (_horizontal ? padding.left : padding.top) + (slotExtra > 0 ? 0 : std::max(0.0f, innerMain - used) * alignMain);

  for (Transform* child : transform()->children()) {
    auto* rect = dynamic_cast<RectTransform*>(child);
    if (!rect || !child->gameObject()->activeSelf()) continue;
    const float ownMain = _horizontal ? rect->sizeDelta.x : rect->sizeDelta.y;
    const float ownCross = _horizontal ? rect->sizeDelta.y : rect->sizeDelta.x;
    const float mainSize = shareEvenly ? sharedSize : ownMain;
    // Control without expansion leaves the child its own size, here as along the main axis.
    const float crossSize = controlCross && expandCross ? innerCross : ownCross;
    const float mainStart = cursor + slotExtra * alignMain;
    const float crossStart = (_horizontal ? padding.top : padding.left) + (innerCross - crossSize) * alignCross;
    cursor += mainSize + slotExtra + spacing;

    // Top left corner of the child, measured from the group's top left, x right and y down.
    const float x = _horizontal ? mainStart : crossStart;
    const float y = _horizontal ? crossStart : mainStart;
    const float width = _horizontal ? mainSize : crossSize;
    const float height = _horizontal ? crossSize : mainSize;
    // With both anchors on the parent's top left corner, sizeDelta is the child's full size and
    // anchoredPosition the offset of its pivot, y up. A 100 by 40 child at x 10, y 0 with a
    // centred pivot lands at (60, -20).
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->sizeDelta = {width, height};
    rect->anchoredPosition = {x + rect->pivot.x * width, -y - (1 - rect->pivot.y) * height};
  }
}

}  // namespace Engine
