#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Engine {
class RectTransform;
}
class PanelEarnedNuts;

// Fits the menu's bars, the hazelnut counter, the panels' room below it and the flight's resting
// point to the safe area's shape every frame, before the layout phase: on a short (landscape) screen
// they shrink together, and the tiles get the room between the bars.
class ScreenLayout : public Engine::Component {
 public:
  Engine::RectTransform* containerLevels = nullptr;
  Engine::RectTransform* topRight = nullptr;
  Engine::RectTransform* buttonBar = nullptr;
  Engine::RectTransform* counter = nullptr;
  // The rectangle of the modal panels, which starts below the counter.
  Engine::RectTransform* panels = nullptr;
  // The game's name with Tolvi: above the tiles where they leave room, else between the counter and
  // the video button.
  Engine::RectTransform* wordmark = nullptr;
  Engine::RectTransform* flightStart = nullptr;
  PanelEarnedNuts* flight = nullptr;

  // The sizes the bars are designed at, for a 1080 by 1920 safe area.
  static constexpr float MARGIN = 48;
  static constexpr float TOP_BAR = 220;
  static constexpr float BOTTOM_BAR = 200;
  static constexpr float NUT_SIZE = 360;
  // The gap between the counter and the panels below it.
  static constexpr float COUNTER_GAP = 12;
  // The chapter tile's design size, its margin in its cell and the gap between rows.
  static constexpr float TILE_WIDTH = 236;
  static constexpr float TILE_HEIGHT = 300;
  static constexpr float TILE_MARGIN = 6;
  static constexpr float ROW_SPACING = 8;
  // The counter's icon centre, from the counter's upper left corner.
  static constexpr float ICON_X = 68;
  static constexpr float ICON_Y = 60;
  // The counter's size and the video button's width, and the least height the wordmark is shown at.
  static constexpr float COUNTER_WIDTH = 330;
  static constexpr float COUNTER_HEIGHT = 120;
  static constexpr float TOP_RIGHT_WIDTH = 440;
  static constexpr float WORDMARK_MIN_HEIGHT = 96;

  // The factor for a safe area of this size: 1 on a phone held upright, less on a short screen.
  static float ScaleFor(float width, float height);

 protected:
  // Runs every frame after the updates, so the layout phase that follows places the rest.
  void LateUpdate() override;

 private:
  void PlaceWordmark(const Engine::Rect& area, float s, float counterTop, float topBar, float room);
};
