/*
 * Maps a fraction of time to an eased fraction with a polynomial for each curve, after clamping
 * times outside 0 to 1.
 */
#include "engine/tween/Ease.h"

namespace Engine {

float Evaluate(Ease ease, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    // Passes 1 before settling: t = 0.5 gives about 1.088, so callers must interpolate without
    // clamping.
    case Ease::OutBack: {
      constexpr float S = 1.70158f;
      const float u = t - 1;
      return u * u * ((S + 1) * u + S) + 1;
    }
  }
  return t;
}

}  // namespace Engine
