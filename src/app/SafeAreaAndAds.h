#pragma once

#include <optional>

#include "engine/ads/AdSimulation.h"

struct CameraAndCanvas;
namespace Engine {
class RectTransform;
class Scene;
}  // namespace Engine

// The rectangle that keeps the game's screens inside the screen's safe area and leaves the banner's
// strip free. Build it right after the canvas and put every screen under it.
Engine::RectTransform* BuildSafeArea(Engine::Scene& scene, Engine::RectTransform* canvas);

// The simulated ad network and the ad controller. The network behaves as the command line says when
// it says anything, else as the settings entry says; its banner and ads scale as the game's canvas.
void BuildAds(Engine::Scene& scene, const CameraAndCanvas& view, const std::optional<Engine::AdSimulation>& simulation);
