#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

// A string drawn in the world at its object's transform, centred on it by default; characterSize
// is the height of a line in world units at scale 1.
class WorldText : public Component {
 public:
  static constexpr Role ROLE = Role::WorldText;
  WorldText() : Component(ROLE) {}
  std::string text;
  float characterSize = 0.5f;
  Color color = Color::White();
  TextAnchor anchor = TextAnchor::MiddleCenter;
  int sortingOrder = 0;

 protected:
  bool hasFrameSteps() const override { return false; }
};

}  // namespace Engine
