#pragma once

#include "engine/Math.h"

namespace Engine {

// Receives a finger's drag that began on its object or a child. Once a drag begins, the press of
// the button under the finger is dropped, so moving a list never taps what it moves.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  // Positions in screen pixels from the lower left.
  virtual void OnBeginDrag(Vector2 screenPosition) = 0;
  virtual void OnDrag(Vector2 screenPosition) = 0;
  virtual void OnEndDrag(Vector2 screenPosition) = 0;
};

}  // namespace Engine
