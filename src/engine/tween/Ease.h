#pragma once

namespace Engine {

// Named easing curves; a tween without a named ease uses OutQuad.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack };

// The eased fraction for a fraction of time t in [0, 1]; 0 and 1 map to themselves.
float Evaluate(Ease ease, float t);

}  // namespace Engine
