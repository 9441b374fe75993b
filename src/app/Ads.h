#pragma once

#include <optional>

#include "engine/ads/AdSimulation.h"

struct View;
namespace Engine {
class Scene;
}

// The simulated ad network and the ad controller. The network behaves as the command line says when
// it says anything, else as the settings entry says; its banner and ads scale as the game's canvas.
void BuildAds(Engine::Scene& scene, const View& view, const std::optional<Engine::AdSimulation>& simulation);
