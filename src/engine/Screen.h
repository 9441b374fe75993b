#pragma once

#include "engine/Math.h"

namespace Engine {

// The screen in pixels, origin at the lower left, as the backend reports it each frame.
struct Screen {
  static inline int width = 1080;
  static inline int height = 1920;
  static inline Rect safeArea{0, 0, 1080, 1920};
};

}  // namespace Engine
