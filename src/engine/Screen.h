#pragma once

#include "engine/Math.h"

namespace Engine {

// The screen of the running Application in pixels, origin at the lower left, as the backend
// reports it each frame.
struct Screen {
  static int width();
  static int height();
  static Rect safeArea();
};

}  // namespace Engine
