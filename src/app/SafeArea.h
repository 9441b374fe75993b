#pragma once

namespace Engine {
class RectTransform;
class Scene;
}  // namespace Engine

// The rectangle that keeps the game's screens inside the screen's safe area and leaves the banner's
// strip free. Build it right after the canvas and put every screen under it.
Engine::RectTransform* BuildSafeArea(Engine::Scene& scene, Engine::RectTransform* canvas);
