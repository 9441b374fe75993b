#pragma once

#include "engine/Component.h"

namespace Engine {

// Clips the UI under its object to its rectangle: nothing of the children is drawn outside it, and
// touches outside it do not reach them. Masks nest; a child shows only inside all of them.
class RectMask2D : public Component {
 public:
  static constexpr Role ROLE = Role::RectMask2D;
  RectMask2D() : Component(ROLE) {}

 protected:
  bool hasFrameSteps() const override { return false; }
};

}  // namespace Engine
