#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/ads/AdSimulation.h"

namespace Engine {
class Camera;
class RectTransform;
class Scene;
}  // namespace Engine

// The rectangle that keeps the game's screens inside the screen's safe area and leaves the banner's
// strip free. Build it right after the canvas and put every screen under it.
Engine::RectTransform* BuildSafeArea(Engine::Scene& scene, Engine::RectTransform* canvas);

// The simulated ad network and the ad controller. The network behaves as the command line says when
// it says anything, else as the settings entry says.
void BuildAds(Engine::Scene& scene, Engine::Camera* camera, const std::optional<Engine::AdSimulation>& simulation);

// "--safe-area x,y,w,h": a safe area in screen pixels from the lower left corner. Null with the
// reason in error when the text is not four numbers with a positive width and height.
std::optional<Engine::Rect> ParseSafeArea(std::string_view text, std::string& error);
