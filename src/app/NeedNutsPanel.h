#pragma once

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine

// The panel saying a chapter costs more hazelnuts than the player has, with a video to earn some.
void BuildNeedNuts(Engine::Scene& scene, Engine::Transform* ui);
