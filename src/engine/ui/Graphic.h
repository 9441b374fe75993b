#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

// Something drawn in a UI rectangle with a colour; a raycast target receives pointer events.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

 protected:
  explicit Graphic(Role role) : Component(role) {}
  bool hasFrameSteps() const override { return false; }
};

}  // namespace Engine
