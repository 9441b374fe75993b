#include "game/gameplay/GameParams.h"

#include "zv/core/Params.h"

void GameParams::Awake() {
  const ZV::Core::Params* params = ZV::Core::Params::Instance();
  CANVAS_CONVERT = params->CANVAS_WIDTH / params->WIDTH_SCREEN;
}
