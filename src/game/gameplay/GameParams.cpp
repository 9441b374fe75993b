#include "game/gameplay/GameParams.h"

#include "engine/Log.h"
#include "zv/core/Params.h"

void GameParams::Measure() {
  const ZV::Core::Params* params = ZV::Core::Params::Instance();
  // Without a measured canvas or view the factor would be 0 or infinite, and every cell position with
  // it; the factor keeps its value instead.
  if (!(params->CANVAS_WIDTH > 0) || !(params->WIDTH_SCREEN > 0)) {
    Engine::Log::Warning(
        "GameParams: no canvas and view measured (canvas width {}, view width {}); CANVAS_CONVERT stays {}",
        params->CANVAS_WIDTH, params->WIDTH_SCREEN, CANVAS_CONVERT);
    return;
  }
  CANVAS_CONVERT = params->CANVAS_WIDTH / params->WIDTH_SCREEN;
}
