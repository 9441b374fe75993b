#pragma once

namespace Engine {
class RectTransform;
class Scene;
}  // namespace Engine

// The rectangle that keeps the game's screens inside the screen's safe area and, through its
// BannerStrip, leaves the banner's strip free. Build it right after the canvas and put every screen
// under it; the scene gives the strip its ad network.
Engine::RectTransform* BuildSafeArea(Engine::Scene& scene, Engine::RectTransform* canvas);
