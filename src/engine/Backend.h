#pragma once

#include "engine/Math.h"

namespace Engine {

class Scene;

// What a platform provides to the frame loop. A new backend implements each of these; see
// backends/headless for the smallest complete one.
class Backend {
 public:
  virtual ~Backend() = default;

  // Screen size in pixels and the part of it not covered by notches or rounded corners.
  virtual Vector2Int ScreenSize() const = 0;
  virtual Rect SafeArea() const = 0;
  // Pushes this frame's touches into Input; false once the player has asked to quit.
  virtual bool PollEvents() = 0;
  // Seconds of game time the frame that is starting lasts.
  virtual double NextFrameTime() = 0;
  // Draws the scene as it stands after the layout phase.
  virtual void Render(const Scene& scene) = 0;
};

}  // namespace Engine
