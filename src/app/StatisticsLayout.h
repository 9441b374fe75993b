#pragma once

#include "engine/Component.h"
#include "engine/Scene.h"

namespace Engine {
class RectTransform;
}

// Arranges the statistics card for the room it has: one column of blocks on a tall screen, two side
// by side on a wide one, whichever shows them larger, and scales the card to fit (never above its
// design size).
class StatisticsLayout : public Engine::Component {
 public:
  static constexpr float BLOCK_WIDTH = 920;
  static constexpr float HEADER = 250;  // title and chapter row
  static constexpr float SUMMARY = 450;
  static constexpr float CHART = 310;
  static constexpr float GAP = 20;
  static constexpr float FOOTER = 150;

  Engine::RectTransform* card = nullptr;
  Engine::RectTransform* summary = nullptr;
  Engine::RectTransform* charts[3] = {};
  Engine::RectTransform* empty = nullptr;  // the text shown in the charts' place
  Engine::RectTransform* close = nullptr;
  float margin = 24;

 protected:
  bool hasFrameSteps() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;
  void OnLayout() override;
};
