#pragma once

#include "zv/singleton/Singleton.h"

// Values the board derives from the canvas when the scene is created.
class GameParams : public ZV::Singleton::Singleton<GameParams> {
 public:
  static constexpr int RETRY_BASE_PRICE = 25;
  // Canvas units in one world unit.
  float CANVAS_CONVERT = 1;

  // Derives CANVAS_CONVERT from the canvas parameters, as at creation.
  void Measure();

 protected:
  void Awake() override { Measure(); }
};
