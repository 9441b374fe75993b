#pragma once

#include <optional>

#include "engine/ads/AdSimulation.h"

namespace Engine {
class Scene;
}

// Builds the game's one scene: camera, canvas, managers, the board and its templates. The simulated
// ad network behaves as `ads` says, else as its settings entry says.
void BuildMainScene(Engine::Scene& scene, const std::optional<Engine::AdSimulation>& ads = std::nullopt);
