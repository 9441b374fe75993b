#pragma once

namespace Engine {
class RectTransform;
class Scene;
class Transform;
}  // namespace Engine

// The board's pause button and the pause panel; returns the button's rectangle, which the screen
// layout places beside the counter.
Engine::RectTransform* BuildPause(Engine::Scene& scene, Engine::Transform* ui);
