#pragma once

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine

// The board's pause button and the pause panel.
void BuildPause(Engine::Scene& scene, Engine::Transform* ui);
