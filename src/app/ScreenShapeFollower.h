#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {
class Canvas;
}
class GameController;

// Keeps the canvas measurements and the board fitted to the screen as it changes: a resized
// window, a turned phone, a new safe area or the banner's strip arriving. The canvas, the canvas
// parameters and the canvas-to-world factor are measured again, in that order, and the board is
// refitted, keeping its grid until the next run starts.
class ScreenShapeFollower : public Engine::Component {
 public:
  Engine::Ref<Engine::Canvas> canvas;
  Engine::Ref<GameController> board;

 protected:
  // Runs every frame after the updates, so a safe area applied this frame is already in place.
  void LateUpdate() override;

 private:
  Engine::Vector2Int _screen;
  Engine::Rect _safeArea;
  Engine::Rect _area;
  Engine::Vector3 _areaPosition;
  float _convert = 0;
};
