#pragma once

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine

// The panel that asks before hazelnuts are spent on a chapter.
void BuildConfirm(Engine::Scene& scene, Engine::Transform* ui);
