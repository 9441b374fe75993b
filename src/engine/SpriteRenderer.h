#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

struct Sprite;

// Draws a sprite in the world at its object's transform, multiplied by a tint.
class SpriteRenderer : public Component {
 public:
  static constexpr Role ROLE = Role::SpriteRenderer;
  SpriteRenderer() : Component(ROLE) {}
  const Sprite* sprite = nullptr;
  Color color = Color::White();
  // Higher orders draw later, over lower ones; equal orders keep the hierarchy order.
  int sortingOrder = 0;

 protected:
  bool hasFrameSteps() const override { return false; }
};

}  // namespace Engine
