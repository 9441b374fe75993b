#pragma once

#include "engine/Component.h"

namespace Engine {

// Scales its rectangle down, never up, so that it fits inside its parent's with a margin: a panel
// designed for a portrait canvas still fits a turned phone or a wide window.
class ScaleToFit : public Component {
 public:
  float margin = 24;

 protected:
  bool hasFrameSteps() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;
  void OnLayout() override;
};

}  // namespace Engine
