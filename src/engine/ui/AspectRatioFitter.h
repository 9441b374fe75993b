#pragma once

#include "engine/Component.h"

namespace Engine {

// Keeps its rectangle at a width-to-height ratio: with WidthControlsHeight the height follows the
// width (which a layout group may set), with HeightControlsWidth the reverse.
class AspectRatioFitter : public Component {
 public:
  enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth };

  AspectMode aspectMode = AspectMode::WidthControlsHeight;
  float aspectRatio = 1;

  // Applies the ratio now, for a caller that measures before the next layout phase.
  void Fit();

 protected:
  bool hasFrameSteps() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;
  void OnLayout() override { Fit(); }
};

}  // namespace Engine
