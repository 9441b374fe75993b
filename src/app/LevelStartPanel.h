#pragma once

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine

// The level start panel, which also shows the level's result: its times and points row by row.
void BuildLevelStart(Engine::Scene& scene, Engine::Transform* ui);
