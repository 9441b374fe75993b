#pragma once

#include "engine/Component.h"

namespace Engine {

// Keeps a rectangle of fixed design size whole inside its parent: in the layout phase it scales the
// rectangle uniformly (never above maxScale) so that it fits the parent's rectangle less `margin`
// on every side. Fonts, icons and spacing then shrink together on a small or wide screen.
class ContentScaler : public Component {
 public:
  float margin = 0;
  float maxScale = 1;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnLayout() override;
  bool hasFrameSteps() const override { return false; }
};

}  // namespace Engine
