#pragma once

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine

// The panel offering another try after a mistake, for hazelnuts or for watching a video.
void BuildRetry(Engine::Scene& scene, Engine::Transform* ui);
