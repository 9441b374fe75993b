#pragma once

#include <optional>

#include "engine/ads/AdSimulation.h"

struct View;
namespace Engine {
class Scene;
class SimulatedAdNetwork;
}  // namespace Engine

// The simulated ad network and the ad controller. The network behaves as the command line says when
// it says anything, else as the settings entry says; its banner and ads scale as the game's canvas.
Engine::SimulatedAdNetwork* BuildAds(Engine::Scene& scene, const View& view,
                                     const std::optional<Engine::AdSimulation>& simulation);
