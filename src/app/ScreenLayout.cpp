#include "app/ScreenLayout.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "game/screens/PanelEarnedNuts.h"

using namespace Engine;

float ScreenLayout::ScaleFor(float width, float height) {
  return std::clamp(std::min(height / 1500.0f, width / 1000.0f), 0.3f, 1.0f);
}

void ScreenLayout::PlaceWordmark(const Rect& area, float s, float counterTop, float topBar, float room) {
  const Vector2 size = wordmark->sizeDelta;
  if (size.x <= 0 || size.y <= 0) return;
  // Above the tiles, at most its design size and a little of the room left free around it.
  float scale = std::min({1.0f, (room - 24) / size.y, (area.width - 2 * MARGIN) / size.x});
  float top = topBar + (room - size.y * scale) / 2;
  if (size.y * scale < WORDMARK_MIN_HEIGHT) {
    // A short screen: in the bar, centred between the counter and the video button (the wider of the
    // two sets how far it may reach), as high as the counter and level with it.
    const float half = area.width / 2 - (MARGIN + std::max(COUNTER_WIDTH, TOP_RIGHT_WIDTH) + 24) * s;
    scale = std::max(0.0f, std::min({2 * half / size.x, COUNTER_HEIGHT * s / size.y, 1.0f}));
    top = counterTop;
  }
  const bool shown = size.y * scale >= WORDMARK_MIN_HEIGHT * std::min(s, 1.0f);
  wordmark->gameObject()->SetActive(shown);
  wordmark->localScale({scale, scale, scale});
  wordmark->anchoredPosition = {0, -top};
}

void ScreenLayout::LateUpdate() {
  const Rect area = rectTransform()->rect();
  const float s = ScaleFor(area.width, area.height);
  const Vector3 scale{s, s, s};
  if (buttonBar) {
    buttonBar->localScale(scale);
    buttonBar->anchoredPosition = {0, 28 * s};
  }
  // The banner's strip lies above this area, so the counter keeps one place on every screen.
  const float counterTop = 45 * s;
  const float topBar = TOP_BAR * s;
  if (topRight) {
    topRight->localScale(scale);
    topRight->anchoredPosition = {-MARGIN * s, -(counterTop - 15 * s)};
  }
  if (counter) {
    counter->localScale(scale);
    counter->anchoredPosition = {MARGIN * s, -counterTop};
  }
  if (panels) panels->Stretch(0, 0, 0, counterTop + (COUNTER_HEIGHT + COUNTER_GAP) * s);
  if (containerLevels) {
    // Rows of tiles no taller than the tiles need, centred between the bars, so a tall screen
    // does not spread them apart.
    float extra = 0;
    const auto rows = static_cast<float>(containerLevels->children().size());
    if (rows > 0) {
      const float width = area.width - 2 * (MARGIN - 12);
      const float cell = width / (12 / rows);
      const float tileScale = std::min(1.0f, (cell - 2 * TILE_MARGIN) / TILE_WIDTH);
      const float needed = rows * (TILE_HEIGHT * tileScale + 2 * TILE_MARGIN) + (rows - 1) * ROW_SPACING;
      extra = std::max(0.0f, (area.height - topBar - BOTTOM_BAR * s - needed) / 2);
    }
    containerLevels->Stretch(MARGIN - 12, BOTTOM_BAR * s + extra, MARGIN - 12, topBar + extra);
    if (wordmark) PlaceWordmark(area, s, counterTop, topBar, extra);
  }
  if (flightStart) flightStart->anchoredPosition = {(MARGIN + ICON_X) * s, -(counterTop + ICON_Y * s)};
  if (flight) {
    // Resting hazelnuts hide under the counter's icon, whatever its size.
    for (Image* nut : flight->nuts) nut->rectTransform()->sizeDelta = {NUT_SIZE * s, NUT_SIZE * s};
  }
}
