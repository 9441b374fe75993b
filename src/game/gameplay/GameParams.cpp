#include "game/gameplay/GameParams.h"

#include "zv/core/Params.h"

void GameParams::Measure() {
  const ZV::Core::Params* params = ZV::Core::Params::Instance();
  // Without a measured view (no camera) the factor keeps its value rather than becoming infinite.
  if (params->WIDTH_SCREEN > 0) CANVAS_CONVERT = params->CANVAS_WIDTH / params->WIDTH_SCREEN;
}
