#pragma once

#include "zv/singleton/Singleton.h"

namespace ZV::Core {

// The UI canvas and the camera's view, measured once when created, for converting between canvas
// units and world units.
class Params : public ZV::Singleton::Singleton<Params> {
 public:
  float CANVAS_WIDTH = 0;
  float CANVAS_HEIGHT = 0;
  float HEIGHT_SCREEN = 0;
  float WIDTH_SCREEN = 0;

  // Measures again, as at creation.
  void Measure();

 protected:
  void Awake() override { Measure(); }
};

}  // namespace ZV::Core
