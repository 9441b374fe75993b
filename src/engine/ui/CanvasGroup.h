#pragma once

#include "engine/Component.h"

namespace Engine {

// Fades a whole UI subtree at once: every graphic under it is drawn with its own alpha times the
// group's (nested groups multiply). A group that does not block raycasts lets touches through to
// whatever lies under it.
class CanvasGroup : public Component {
 public:
  static constexpr Role ROLE = Role::CanvasGroup;
  CanvasGroup() : Component(ROLE) {}
  float alpha = 1;
  bool blocksRaycasts = true;

 protected:
  bool hasFrameSteps() const override { return false; }
};

}  // namespace Engine
