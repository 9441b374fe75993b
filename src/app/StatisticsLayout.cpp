/*
 * Sizes, scales and places the statistics card's blocks within the card's parent rectangle. The
 * component registers itself with its scene while enabled, and both that registration and OnEnable
 * lead to OnLayout, which recomputes everything from the current room. Only `card` is checked for
 * null, so the other pointers must be set before a layout that finds one.
 */
#include "app/StatisticsLayout.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/UiBuild.h"

// The layout phase is the engine's; a component of the app takes part in it as the engine's own do.
#include "engine/internal/SceneAccess.h"

using Engine::UiBuild::FromTop;

void StatisticsLayout::OnEnable() {
  Engine::internal::SceneAccess::RegisterLayout(scene(), this);
  OnLayout();
}
void StatisticsLayout::OnDisable() { Engine::internal::SceneAccess::UnregisterLayout(scene(), this); }

void StatisticsLayout::OnLayout() {
  const auto* room = card ? dynamic_cast<const Engine::RectTransform*>(card->parent()) : nullptr;
  if (!room) return;
  const Engine::Rect area = room->rect();
  const float width = area.width - 2 * margin, height = area.height - 2 * margin;
  if (width <= 0 || height <= 0) return;
  constexpr float SIDE = 40;  // the card's border around the blocks
  constexpr float TALL_WIDTH = BLOCK_WIDTH + 2 * SIDE;
  constexpr float TALL_HEIGHT = HEADER + SUMMARY + 3 * (CHART + GAP) + FOOTER;
  constexpr float WIDE_WIDTH = 2 * BLOCK_WIDTH + 3 * SIDE;
  constexpr float WIDE_HEIGHT = HEADER + SUMMARY + GAP + CHART + FOOTER;
  // A 1920x1080 room leaves 1872x1032 inside the margins: tall gives 1032/1840 = 0.56, wide
  // 1032/1180 = 0.87, so two columns win. A tie, as when both reach 1, keeps one column.
  const float tall = std::min({1.0f, width / TALL_WIDTH, height / TALL_HEIGHT});
  const float wide = std::min({1.0f, width / WIDE_WIDTH, height / WIDE_HEIGHT});
  const bool twoColumns = wide > tall;
  const float scale = std::max(0.01f, twoColumns ? wide : tall);
  // The card keeps its design size and shrinks by scale alone, so the offsets below stay in design
  // units.
  card->sizeDelta = twoColumns ? Engine::Vector2{WIDE_WIDTH, WIDE_HEIGHT} : Engine::Vector2{TALL_WIDTH, TALL_HEIGHT};
  card->localScale({scale, scale, scale});

  const Engine::Vector2 block{BLOCK_WIDTH, CHART};
  if (twoColumns) {
    // Centres at -480 and 480 leave 40 units at each border and 40 between the columns.
    const float left = -(BLOCK_WIDTH + SIDE) / 2, right = (BLOCK_WIDTH + SIDE) / 2;
    FromTop(summary->gameObject(), {BLOCK_WIDTH, SUMMARY}, left, HEADER);
    FromTop(charts[0]->gameObject(), block, left, HEADER + SUMMARY + GAP);
    FromTop(charts[1]->gameObject(), block, right, HEADER);
    FromTop(charts[2]->gameObject(), block, right, HEADER + CHART + GAP);
    FromTop(empty->gameObject(), {BLOCK_WIDTH, SUMMARY + GAP + CHART}, right, HEADER);
  } else {
    FromTop(summary->gameObject(), {BLOCK_WIDTH, SUMMARY}, 0, HEADER);
    for (int i = 0; i < 3; ++i)
      FromTop(charts[i]->gameObject(), block, 0, HEADER + SUMMARY + GAP + static_cast<float>(i) * (CHART + GAP));
    FromTop(empty->gameObject(), {BLOCK_WIDTH, 3 * CHART}, 0, HEADER + SUMMARY + GAP);
  }
  FromTop(close->gameObject(), {460, 130}, 0, card->sizeDelta.y - FOOTER + 4);
}
