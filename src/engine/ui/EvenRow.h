#pragma once

#include "engine/Component.h"

namespace Engine {

// Lays its active children out in one row of equal slots across its width, each child a square of
// at most `itemSize`, made smaller when the slots are too narrow to leave `minGap` between them: a
// bar that gains a button keeps every button inside it.
class EvenRow : public Component {
 public:
  float itemSize = 150;
  float minGap = 20;

 protected:
  bool hasFrameSteps() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;
  void OnLayout() override;
};

}  // namespace Engine
